#include "platform/appleevents/ObjectLocator.h"
#include "platform/appleevents/EventCoding.h"
#include "platform/appleevents/TargetDescriptor.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>

using namespace platform::appleevents;

namespace {
const ScriptingTerm windows(QStringLiteral("windows"), fourCharCode("cwin"));
const ScriptingTerm tabs(QStringLiteral("tabs"), fourCharCode("CrTb"));
} // namespace

TEST(ObjectLocator, TextFormsOfEveryStep)
{
    const auto app = ObjectLocator::application();
    struct Case {
        ObjectLocator specifier;
        const char* text;
    } cases[] = {
        {app, "application"},
        {app.elementAtIndex(windows, 1), "[[application windows] atIndex: 1]"},
        {app.lastElement(ScriptingTerm::withCode(fourCharCode("docu"))), "[[application 'docu'] last]"},
        {app.elementNamed("folders", QStringLiteral("Desk \"top\"")),
         "[[application folders] byName: @\"Desk \\\"top\\\"\"]"},
        {app.everyElement(windows), "[application windows]"},
        {app.elementAtIndex(windows, 1)
             .property(ScriptingTerm::withCode(fourCharCode("acSp")))
             .property("name"),
         "[[[[application windows] atIndex: 1] property: 'acSp'] property: name]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.specifier.textForm(), QString::fromUtf8(c.text));

    // The form the Finder rule looks for at the end of an insertion location.
    EXPECT_TRUE(app.elementNamed("folders", QStringLiteral("Desktop"))
                    .textForm()
                    .endsWith(QStringLiteral(" byName: @\"Desktop\"]")));
}

TEST(ObjectLocator, EqualityContainerAndWantedClass)
{
    const auto tab = ObjectLocator::application().elementAtIndex(windows, 1).elementAtIndex(tabs, 2);
    EXPECT_EQ(tab, ObjectLocator::application().elementAtIndex(windows, 1).elementAtIndex(tabs, 2));
    EXPECT_NE(tab, ObjectLocator::application().elementAtIndex(windows, 2).elementAtIndex(tabs, 2));
    EXPECT_NE(ObjectLocator().lastElement(windows), ObjectLocator().elementAtIndex(windows, 1));

    EXPECT_EQ(tab.wantedClassCode(), fourCharCode("CrTb"));
    EXPECT_EQ(tab.container().wantedClassCode(), fourCharCode("cwin"));
    EXPECT_EQ(tab.container().container().wantedClassCode(), fourCharCode("capp"));
    EXPECT_EQ(tab.property("name").wantedClassCode(), fourCharCode("prop"));
    EXPECT_EQ(ObjectLocator().elementAtIndex("windows", 1).wantedClassCode(), 0u);
    EXPECT_TRUE(ObjectLocator().container().isApplication());
}

TEST(FourCharCode, RoundTripAndRejects)
{
    EXPECT_EQ(fourCharCode("Zlmr"), 0x5a6c6d72u);
    EXPECT_EQ(fourCharCodeToString(fourCharCode("Gpat")), QStringLiteral("Gpat"));
    EXPECT_EQ(fourCharCodeFromString(QStringLiteral("****")), typeWildCard);
    EXPECT_FALSE(fourCharCodeFromString(QStringLiteral("abc")));
    EXPECT_FALSE(fourCharCodeFromString(QString::fromUtf8("ab\u20ac1")));
}

TEST(EventCoding, EventsAndRepliesRoundTrip)
{
    const auto specifier = ObjectLocator()
                               .elementNamed("mailboxes", QStringLiteral("Inbox"))
                               .lastElement(ScriptingTerm::withCode(fourCharCode("mssg")))
                               .everyElement(tabs)
                               .property("name");
    const AppleEvent event{fourCharCode("core"), fourCharCode("delo"),
                           Value::list({Value::object(specifier), Value::string(QStringLiteral("x")),
                                        Value::number(2.5), Value::boolean(true), Value()})};
    EXPECT_EQ(coding::decodeEvent(coding::encodeEvent(event)), event);
    const AppleEvent bare{fourCharCode("Zlmr"), fourCharCode("Gpat"), std::nullopt};
    EXPECT_EQ(coding::decodeEvent(coding::encodeEvent(bare)), bare);

    const Reply reply = Reply::success(Value::record(
        {{ScriptingTerm::withCode(fourCharCode("radd")), Value::string(QStringLiteral("a@b.c"))}}));
    const auto decoded = coding::decodeReply(coding::encodeReply(reply));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->result, reply.result);
    EXPECT_EQ(decoded->result.recordEntry(ScriptingTerm("address", fourCharCode("radd")))->toString(),
              QStringLiteral("a@b.c"));
    EXPECT_EQ(coding::decodeReply(coding::encodeReply(Reply::failure(errors::noSuchObject)))->error,
              errors::noSuchObject);
}

TEST(EventCoding, MalformedInputIsRefused)
{
    auto map = [](std::initializer_list<std::pair<QString, QCborValue>> entries) {
        QCborMap m;
        for (const auto& [key, value] : entries)
            m.insert(key, value);
        return m.toCborValue().toCbor();
    };
    const QCborMap badTerm{
        {QStringLiteral("form"), QStringLiteral("index")},
        {QStringLiteral("term"), QCborMap{{QStringLiteral("code"), QStringLiteral("cwi")}}},
        {QStringLiteral("index"), 1}};
    const QCborMap noIndex{
        {QStringLiteral("form"), QStringLiteral("index")},
        {QStringLiteral("term"), QCborMap{{QStringLiteral("name"), QStringLiteral("windows")}}}};
    const QByteArray events[] = {
        QByteArray(),
        QByteArray("\x81\x65"
                   "class"),
        map({{QStringLiteral("class"), QStringLiteral("core")}}),
        map({{QStringLiteral("class"), QStringLiteral("cor")},
             {QStringLiteral("id"), QStringLiteral("getd")}}),
        map({{QStringLiteral("class"), QStringLiteral("core")},
             {QStringLiteral("id"), QStringLiteral("getd")},
             {QStringLiteral("direct"), QCborMap{{QStringLiteral("x"), 1}}}}),
        map({{QStringLiteral("class"), QStringLiteral("core")},
             {QStringLiteral("id"), QStringLiteral("getd")},
             {QStringLiteral("direct"), QCborMap{{QStringLiteral("object"), QCborArray{badTerm}}}}}),
        map({{QStringLiteral("class"), QStringLiteral("core")},
             {QStringLiteral("id"), QStringLiteral("getd")},
             {QStringLiteral("direct"), QCborMap{{QStringLiteral("object"), QCborArray{noIndex}}}}}),
    };
    for (const QByteArray& data : events)
        EXPECT_FALSE(coding::decodeEvent(data)) << data.toHex().constData();

    const QByteArray replies[] = {
        map({{QStringLiteral("error"), 0}}),
        map({{QStringLiteral("error"), QStringLiteral("oops")}}),
        map({{QStringLiteral("error"), 1}, {QStringLiteral("result"), QCborValue(QCborValue::Null)}}),
        map({{QStringLiteral("result"), QCborValue(QCborSimpleType(40))}}),
    };
    for (const QByteArray& data : replies)
        EXPECT_FALSE(coding::decodeReply(data)) << data.toHex().constData();

    // Nesting deeper than any real reply is refused rather than followed.
    QCborValue deep(QStringLiteral("x"));
    for (int i = 0; i < 100; ++i)
        deep = QCborArray{deep};
    EXPECT_FALSE(coding::decodeReply(map({{QStringLiteral("result"), deep}})));
}

TEST(TargetDescriptor, OnlyBundleIdentifiersOfUtf8Bytes)
{
    EXPECT_TRUE(TargetDescriptor::create(typeApplicationBundleID, "com.example.App"));
    EXPECT_FALSE(TargetDescriptor::create(typeApplicationBundleID, QByteArray()));
    EXPECT_FALSE(TargetDescriptor::create(typeApplicationBundleID, QByteArray("\xff\xfe", 2)));
    EXPECT_FALSE(TargetDescriptor::create(fourCharCode("psn "), "com.example.App"));
}
