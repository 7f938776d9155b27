#include "platform/accessibility/InMemoryFixture.h"

#include "platform/accessibility/Names.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace platform::ax {

namespace {

struct ParseError {
    QString message;
};

// References are resolved once every node of the file exists.
struct PendingReference {
    InMemoryNodePtr node;
    QString attribute;
    QStringList ids;
    bool list = false;
    QString where;
};

struct Parser {
    QHash<QString, InMemoryNodePtr> nodes;
    QList<PendingReference> references;

    [[noreturn]] static void fail(const QString& where, const QString& what)
    {
        throw ParseError{QString(where + QStringLiteral(": ") + what)};
    }

    static QList<double> numbers(const QJsonValue& v, qsizetype count, const QString& where)
    {
        if (!v.isArray() || v.toArray().size() != count)
            fail(where, QStringLiteral("expected an array of %1 numbers").arg(count));
        QList<double> out;
        for (const QJsonValue& n : v.toArray()) {
            if (!n.isDouble()) fail(where, QStringLiteral("expected numbers"));
            out << n.toDouble();
        }
        return out;
    }

    static QStringList strings(const QJsonValue& v, const QString& where)
    {
        if (!v.isArray()) fail(where, QStringLiteral("expected an array of strings"));
        QStringList out;
        for (const QJsonValue& s : v.toArray()) {
            if (!s.isString()) fail(where, QStringLiteral("expected strings"));
            out << s.toString();
        }
        return out;
    }

    void attribute(const InMemoryNodePtr& node, const QString& name, const QJsonValue& v,
                   const QString& where)
    {
        switch (v.type()) {
        case QJsonValue::String:
            node->set(name, Value::string(v.toString()));
            return;
        case QJsonValue::Double:
            node->set(name, Value::number(v.toDouble()));
            return;
        case QJsonValue::Bool:
            node->set(name, Value::boolean(v.toBool()));
            return;
        case QJsonValue::Null:
            node->set(name, Value());
            return;
        case QJsonValue::Object:
            break;
        default:
            fail(where, QStringLiteral("unsupported value"));
        }
        const QJsonObject o = v.toObject();
        if (o.size() != 1) fail(where, QStringLiteral("a typed value has exactly one key"));
        const QString type = o.begin().key();
        const QJsonValue content = o.begin().value();
        if (type == QLatin1String("point")) {
            const auto n = numbers(content, 2, where);
            node->set(name, Value::point(QPointF(n[0], n[1])));
        } else if (type == QLatin1String("size")) {
            const auto n = numbers(content, 2, where);
            node->set(name, Value::size(QSizeF(n[0], n[1])));
        } else if (type == QLatin1String("rect")) {
            const auto n = numbers(content, 4, where);
            node->set(name, Value::rect(QRectF(n[0], n[1], n[2], n[3])));
        } else if (type == QLatin1String("range")) {
            const auto n = numbers(content, 2, where);
            node->set(name, Value::range(Range{qint64(n[0]), qint64(n[1])}));
        } else if (type == QLatin1String("number")) {
            if (!content.isDouble()) fail(where, QStringLiteral("expected a number"));
            node->set(name, Value::number(content.toDouble()));
        } else if (type == QLatin1String("strings")) {
            node->set(name, Value::strings(strings(content, where)));
        } else if (type == QLatin1String("ref")) {
            if (!content.isString()) fail(where, QStringLiteral("expected an id"));
            node->setReference(name, nullptr);  // keeps the attribute's place in the order
            references.append({node, name, {content.toString()}, false, where});
        } else if (type == QLatin1String("refs")) {
            node->setReferences(name, {});
            references.append({node, name, strings(content, where), true, where});
        } else {
            fail(where, QStringLiteral("unknown value type \"%1\"").arg(type));
        }
    }

    InMemoryNodePtr node(const QJsonValue& json, const QString& where)
    {
        if (!json.isObject()) fail(where, QStringLiteral("an element is an object"));
        const QJsonObject o = json.toObject();
        static const QStringList known{
            QStringLiteral("id"),       QStringLiteral("role"),       QStringLiteral("subrole"),
            QStringLiteral("title"),    QStringLiteral("attributes"), QStringLiteral("frame"),
            QStringLiteral("settable"), QStringLiteral("actions"),    QStringLiteral("errors"),
            QStringLiteral("delays"),   QStringLiteral("invalid"),    QStringLiteral("children")};
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!known.contains(it.key())) fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));

        for (const char* key : {"attributes", "actions", "errors", "delays"})
            if (o.contains(QLatin1String(key)) && !o.value(QLatin1String(key)).isObject())
                fail(where, QStringLiteral("%1 is an object").arg(QLatin1String(key)));
        if (o.contains(QLatin1String("children")) && !o.value(QLatin1String("children")).isArray())
            fail(where, QStringLiteral("children is an array"));

        auto n = InMemoryNode::make();
        QString here = where;
        if (o.contains(QLatin1String("id"))) {
            const QString id = o.value(QLatin1String("id")).toString();
            if (id.isEmpty()) fail(where, QStringLiteral("an id is a non-empty string"));
            if (nodes.contains(id)) fail(where, QStringLiteral("duplicate id \"%1\"").arg(id));
            nodes.insert(id, n);
            here = QString(where + QStringLiteral(" (") + id + QStringLiteral(")"));
        }
        for (const char* key : {"role", "subrole", "title"}) {
            if (!o.contains(QLatin1String(key))) continue;
            const QJsonValue v = o.value(QLatin1String(key));
            if (!v.isString()) fail(here, QStringLiteral("%1 is a string").arg(QLatin1String(key)));
            if (qstrcmp(key, "role") == 0) n->setRole(v.toString());
            if (qstrcmp(key, "subrole") == 0) n->setSubrole(v.toString());
            if (qstrcmp(key, "title") == 0) n->setTitle(v.toString());
        }
        if (o.contains(QLatin1String("frame"))) {
            const auto f = numbers(o.value(QLatin1String("frame")), 4, here);
            n->setFrame(QRectF(f[0], f[1], f[2], f[3]));
        }
        const QJsonObject attributes = o.value(QLatin1String("attributes")).toObject();
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            attribute(n, it.key(), it.value(), QString(here + QStringLiteral(" attribute ") + it.key()));
        if (o.contains(QLatin1String("settable")))
            for (const QString& s : strings(o.value(QLatin1String("settable")), here))
                n->setSettable(s);
        const QJsonObject actions = o.value(QLatin1String("actions")).toObject();
        for (auto it = actions.begin(); it != actions.end(); ++it) {
            if (!it.value().isString()) fail(here, QStringLiteral("an action's description is a string"));
            n->addAction(it.key(), it.value().toString());
        }
        const QJsonObject errors = o.value(QLatin1String("errors")).toObject();
        for (auto it = errors.begin(); it != errors.end(); ++it) {
            Error error = Error::success;
            if (!errorFromName(it.value().toString(), error))
                fail(here, QStringLiteral("unknown error \"%1\"").arg(it.value().toString()));
            n->setError(it.key(), error);
        }
        const QJsonObject delays = o.value(QLatin1String("delays")).toObject();
        for (auto it = delays.begin(); it != delays.end(); ++it) {
            if (!it.value().isDouble()) fail(here, QStringLiteral("a delay is a number of seconds"));
            n->setDelay(it.key(), it.value().toDouble());
        }
        if (o.value(QLatin1String("invalid")).toBool()) n->setInvalid();
        const QJsonArray children = o.value(QLatin1String("children")).toArray();
        for (qsizetype i = 0; i < children.size(); ++i)
            n->addChild(node(children.at(i), QString(here + QStringLiteral(" child %1").arg(i))));
        return n;
    }

    void resolveReferences()
    {
        for (const PendingReference& r : references) {
            QList<InMemoryNodePtr> targets;
            for (const QString& id : r.ids) {
                const InMemoryNodePtr target = nodes.value(id);
                if (!target) fail(r.where, QStringLiteral("unknown id \"%1\"").arg(id));
                targets << target;
            }
            if (r.list)
                r.node->setReferences(r.attribute, targets);
            else
                r.node->setReference(r.attribute, targets.first());
        }
    }
};

}  // namespace

std::optional<InMemoryFixture> InMemoryFixture::fromJson(const QByteArray& json, QString* errorMessage)
{
    QJsonParseError jsonError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &jsonError);
    if (jsonError.error != QJsonParseError::NoError || !document.isObject()) {
        if (errorMessage)
            *errorMessage = QStringLiteral("not a JSON object: %1 at offset %2")
                                .arg(jsonError.errorString())
                                .arg(jsonError.offset);
        return std::nullopt;
    }
    try {
        Parser parser;
        InMemoryFixture fixture;
        const QJsonObject top = document.object();
        for (auto it = top.begin(); it != top.end(); ++it)
            if (it.key() != QLatin1String("applications") && it.key() != QLatin1String("comment"))
                Parser::fail(QStringLiteral("fixture"), QStringLiteral("unknown key \"%1\"").arg(it.key()));
        const QJsonArray applications = top.value(QLatin1String("applications")).toArray();
        QList<pid_t> pids;
        for (qsizetype i = 0; i < applications.size(); ++i) {
            const QString where = QStringLiteral("application %1").arg(i);
            const QJsonObject a = applications.at(i).toObject();
            for (auto it = a.begin(); it != a.end(); ++it) {
                static const QStringList known{QStringLiteral("pid"), QStringLiteral("bundleIdentifier"),
                                               QStringLiteral("localizedName"), QStringLiteral("root")};
                if (!known.contains(it.key()))
                    Parser::fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
            }
            const QJsonValue pid = a.value(QLatin1String("pid"));
            if (!pid.isDouble() || pid.toDouble() <= 0 || pid.toDouble() != double(pid.toInt()))
                Parser::fail(where, QStringLiteral("pid is a positive integer"));
            if (pids.contains(pid.toInt())) Parser::fail(where, QStringLiteral("duplicate pid"));
            pids << pid.toInt();
            Application app;
            app.processIdentifier = pid.toInt();
            app.bundleIdentifier = a.value(QLatin1String("bundleIdentifier")).toString();
            app.localizedName = a.value(QLatin1String("localizedName")).toString();
            app.root = parser.node(a.value(QLatin1String("root")), QString(where + QStringLiteral(" root")));
            fixture.m_applications << app;
        }
        parser.resolveReferences();
        fixture.m_nodes = parser.nodes;
        return fixture;
    } catch (const ParseError& e) {
        if (errorMessage) *errorMessage = e.message;
        return std::nullopt;
    }
}

std::optional<InMemoryFixture> InMemoryFixture::load(const QString& path, QString* errorMessage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorMessage) *errorMessage = QString(path + QStringLiteral(": ") + file.errorString());
        return std::nullopt;
    }
    auto fixture = fromJson(file.readAll(), errorMessage);
    if (!fixture && errorMessage) *errorMessage = QString(path + QStringLiteral(": ") + *errorMessage);
    return fixture;
}

void InMemoryFixture::registerWith(InMemoryBackend& backend) const
{
    for (const Application& app : m_applications)
        backend.addApplication(app.processIdentifier, app.root);
}

}  // namespace platform::ax
