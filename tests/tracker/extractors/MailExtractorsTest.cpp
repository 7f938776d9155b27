#include "ExtractorTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tracker/extractors/MailWritingInfoExtractor.h"
#include "tracker/extractors/NewOutlookInfoExtractor.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

class MailWritingTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("chat/mail.json");
    }
    std::optional<QStringList> run(std::initializer_list<const char*> windows)
    {
        auto activity = sample(windows);
        MailWritingInfoExtractor::writeDetailsForActivity(*activity);
        return components(*activity);
    }
};

class NewOutlookTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("chat/outlook.json");
    }
    std::optional<QStringList> run(std::initializer_list<const char*> windows)
    {
        auto activity = sample(windows);
        NewOutlookInfoExtractor::writeDetailsForActivity(*activity);
        return components(*activity);
    }
};

// A translation of the Outlook row pattern that is no regular expression.
class BrokenPatternTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "NewOutlookInfoExtractor") == 0 &&
            QByteArray(sourceText).startsWith("Subject: "))
            return QStringLiteral("Betreff: (.+, Absender: ([^,]+,");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

ZELMOR_TEST_CHILD_MODE("outlookBrokenTranslation", [](const QStringList&) {
    BrokenPatternTranslator translator;
    QCoreApplication::installTranslator(&translator);
    NewOutlookInfoExtractor::subjectAndSenderExpression();
    return 0;
});

} // namespace

TEST_F(MailWritingTest, ComposeWindowGivesSenderRecipientsAndSubject)
{
    // The first pop-up with an "@" is the sender; empty and non-string tokens
    // and children that are no tokens are left out of the recipients.
    EXPECT_EQ(run({"compose"}), list({"From: Jane Roe <jane@example.com>",
                                      "To: ann@example.com, bob@example.com", "Quarterly report"}));
    // Inside a split group; one text field is both the To field (without
    // tokens) and the subject; no pop-up with an "@" gives no sender.
    EXPECT_EQ(run({"composeInSplit"}), list({"To: ", "Lunch?"}));
}

TEST_F(MailWritingTest, WindowsThatAreNoComposeWindowAreSkipped)
{
    for (const char* window : {"tooFew", "noColon", "secondNotField", "emptySplit"}) {
        SCOPED_TRACE(window);
        EXPECT_EQ(run({window}), std::nullopt);
        auto activity = sample({window, "composeInSplit"});
        MailWritingInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(components(*activity), list({"To: ", "Lunch?"}));
    }
    EXPECT_EQ(run({}), std::nullopt);
    auto withoutWindows = sampleWithWindows(std::nullopt);
    MailWritingInfoExtractor::writeDetailsForActivity(*withoutWindows);
    EXPECT_EQ(components(*withoutWindows), std::nullopt);
}

TEST_F(MailWritingTest, ActivityWithoutDetailsIsLeftAlone)
{
    auto activity = sample({"compose"});
    activity->setDetails(nullptr);
    MailWritingInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details(), nullptr);
}

TEST_F(NewOutlookTest, MainWindowGivesFolderPathSenderAndSubject)
{
    // The row description gives sender and subject at once: the reading pane
    // is not read.
    EXPECT_EQ(run({"main"}), list({"Inbox", "Projects", "Zelmor", "Alice Smith", "Budget review"}));
    EXPECT_EQ(node("mainPane")->readCount(QStringLiteral("AXChildren")), 0);
}

TEST_F(NewOutlookTest, SenderAndSubjectFromImageAndReadingPane)
{
    // Two selected folders: no folder path. The description does not match:
    // the sender is the title of the cell's image, the subject the pane's.
    EXPECT_EQ(run({"mainNoMatch"}), list({"Bob Jones", "Budget review"}));
    // No description and no image: sender and subject from the reading pane,
    // its texts read from the end since the list's scroll area has a button.
    EXPECT_EQ(run({"mainReadingPane"}), list({"Dave", "Quarterly numbers"}));
}

TEST_F(NewOutlookTest, DraftInTheMainWindow)
{
    EXPECT_EQ(run({"draft"}), list({"erin@example.com", "Draft subject"}));
}

TEST_F(NewOutlookTest, MessageInAWindowOfItsOwn)
{
    EXPECT_EQ(run({"message"}), list({"Frank", "Lunch plans"}));
    EXPECT_EQ(run({"messageFields"}), list({"grace@example.com", "Re: lunch"}));
}

TEST_F(NewOutlookTest, WindowsThatGiveNothingAreSkipped)
{
    EXPECT_EQ(run({"nothing"}), std::nullopt);
    EXPECT_EQ(run({"noSplit"}), std::nullopt);
    EXPECT_EQ(run({"noSplit", "nothing", "message"}), list({"Frank", "Lunch plans"}));
}

TEST_F(NewOutlookTest, FolderChainThatLoopsEnds)
{
    // A row that discloses itself through another one: the walk stops after
    // the selected row and 99 rows above it.
    const auto result = run({"cycle"});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 100 + 2);
    EXPECT_EQ(result->at(0), QStringLiteral("B"));
    EXPECT_EQ(result->at(98), QStringLiteral("B"));
    EXPECT_EQ(result->at(99), QStringLiteral("A"));
    EXPECT_EQ(result->mid(100), list({"Kim", "Loop"}));
}

TEST_F(NewOutlookTest, PatternThatDoesNotCompileStopsTheProgram)
{
    EXPECT_NE(zelmor::test::runChild(QStringLiteral("outlookBrokenTranslation")), 0);
}
