#include "components/ui/HintCriteria.h"

#include "platform/foundation/UserDefaults.h"

#include <QMutex>

namespace ZelmorUI {

namespace {

QMutex mutex;
std::shared_ptr<platform::UserDefaults>& installed()
{
    static std::shared_ptr<platform::UserDefaults> defaults;
    return defaults;
}

int counter(const QString& key)
{
    const auto defaults = HintCriteria::userDefaults();
    return defaults ? int(std::max<qint64>(defaults->integerValue(key).value_or(0), 0)) : 0;
}

void setCounter(const QString& key, int value)
{
    if (const auto defaults = HintCriteria::userDefaults()) defaults->setInteger(key, std::max(value, 0));
}

} // namespace

void HintCriteria::setUserDefaults(std::shared_ptr<platform::UserDefaults> defaults)
{
    QMutexLocker lock(&mutex);
    installed() = std::move(defaults);
}

std::shared_ptr<platform::UserDefaults> HintCriteria::userDefaults()
{
    QMutexLocker lock(&mutex);
    return installed() ? installed() : platform::UserDefaults::standard();
}

int HintCriteria::numberOfDropsOntoGroupingItem()
{
    return counter(QStringLiteral("HintCriteria_numberOfDropsOntoGroupingItem"));
}

void HintCriteria::setNumberOfDropsOntoGroupingItem(int value)
{
    setCounter(QStringLiteral("HintCriteria_numberOfDropsOntoGroupingItem"), value);
}

int HintCriteria::numberOfOptionDropsOntoGroupingItem()
{
    return counter(QStringLiteral("HintCriteria_numberOfOptionDropsOntoGroupingItem"));
}

void HintCriteria::setNumberOfOptionDropsOntoGroupingItem(int value)
{
    setCounter(QStringLiteral("HintCriteria_numberOfOptionDropsOntoGroupingItem"), value);
}

int HintCriteria::shownCount(const QString& hintIdentifier)
{
    return counter(QStringLiteral("HintCriteria_shownCount_") + hintIdentifier);
}

void HintCriteria::setShownCount(const QString& hintIdentifier, int value)
{
    setCounter(QStringLiteral("HintCriteria_shownCount_") + hintIdentifier, value);
}

} // namespace ZelmorUI
