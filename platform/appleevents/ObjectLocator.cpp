#include "platform/appleevents/ObjectLocator.h"

namespace platform::appleevents {

namespace {

QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QString(QStringLiteral("@\"") + escaped + QLatin1Char('"'));
}

} // namespace

ObjectLocator ObjectLocator::appended(Step step) const
{
    ObjectLocator result = *this;
    result.m_steps.append(std::move(step));
    return result;
}

ObjectLocator ObjectLocator::elementAtIndex(const ScriptingTerm& elementClass, qint64 index) const
{
    return appended({Form::Index, elementClass, index, {}});
}

ObjectLocator ObjectLocator::lastElement(const ScriptingTerm& elementClass) const
{
    return appended({Form::Last, elementClass, 0, {}});
}

ObjectLocator ObjectLocator::elementNamed(const ScriptingTerm& elementClass, const QString& name) const
{
    return appended({Form::Name, elementClass, 0, name});
}

ObjectLocator ObjectLocator::everyElement(const ScriptingTerm& elementClass) const
{
    return appended({Form::Every, elementClass, 0, {}});
}

ObjectLocator ObjectLocator::property(const ScriptingTerm& property) const
{
    return appended({Form::Property, property, 0, {}});
}

ObjectLocator ObjectLocator::container() const
{
    ObjectLocator result = *this;
    if (!result.m_steps.isEmpty()) result.m_steps.removeLast();
    return result;
}

FourCharCode ObjectLocator::wantedClassCode() const
{
    if (m_steps.isEmpty()) return fourCharCode("capp");
    const Step& last = m_steps.constLast();
    if (last.form == Form::Property) return fourCharCode("prop");
    return last.term.code;
}

QString ObjectLocator::textForm() const
{
    QString text = QStringLiteral("application");
    for (const Step& step : m_steps) {
        const QString term = step.term.textForm();
        switch (step.form) {
        case Form::Every:
            text = QString(QLatin1Char('[') + text + QLatin1Char(' ') + term + QLatin1Char(']'));
            break;
        case Form::Index:
            text = QString(QStringLiteral("[[") + text + QLatin1Char(' ') + term +
                           QStringLiteral("] atIndex: ") + QString::number(step.index) + QLatin1Char(']'));
            break;
        case Form::Last:
            text = QString(QStringLiteral("[[") + text + QLatin1Char(' ') + term + QStringLiteral("] last]"));
            break;
        case Form::Name:
            text = QString(QStringLiteral("[[") + text + QLatin1Char(' ') + term +
                           QStringLiteral("] byName: ") + quoted(step.name) + QLatin1Char(']'));
            break;
        case Form::Property:
            text = QString(QLatin1Char('[') + text + QStringLiteral(" property: ") + term + QLatin1Char(']'));
            break;
        }
    }
    return text;
}

} // namespace platform::appleevents
