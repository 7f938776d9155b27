// One sample of the tracker's own work: currentActivity (frontmost application,
// main and focused windows, the general extractor, the window-list fallback,
// the title clean-up) followed by callInfoExtractorForActivity, on in-memory
// desktops. The browser window holds a few hundred elements, as a page with a
// toolbar, a tab strip and a web area does; the sampler should read only a
// handful of them.

#include "components/legacy/ZRHelper.h"
#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/Names.h"
#include "platform/windows/InMemoryWindowListBackend.h"
#include "platform/windows/WindowList.h"
#include "platform/workspace/InMemoryWorkspaceBackend.h"
#include "shared/ZRActivity.h"
#include "tracker/ZRInfoExtractor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace platform::ax;

namespace {

constexpr pid_t kBrowserPid = 7100;

int countNodes(const InMemoryNodePtr& node)
{
    int count = 1;
    for (const auto& child : node->children())
        count += countNodes(child);
    return count;
}

// A browser window: toolbar, 12 tabs, and a page of 60 sections with a heading,
// a paragraph, two links and a button each.
InMemoryNodePtr browserWindow(const QString& title)
{
    auto window = InMemoryNode::make(kAXWindowRole, title);
    window->setSubrole(QStringLiteral("AXStandardWindow"));
    window->set(kAXIdentifierAttribute, Value::string(QStringLiteral("browser-window-1")));
    window->set(QStringLiteral("AXFullScreen"), Value::boolean(false));
    window->set(QStringLiteral("AXModal"), Value::boolean(false));
    window->setFrame(QRectF(40, 40, 1400, 900));

    auto toolbar = window->addChild(kAXToolbarRole);
    for (const char* name : {"Back", "Forward", "Reload", "Home", "Bookmarks", "Extensions", "Menu"})
        toolbar->addChild(kAXButtonRole, QLatin1String(name));
    toolbar->addChild(kAXTextFieldRole)
        ->set(kAXValueAttribute, Value::string(QStringLiteral("https://example.org/")));

    auto tabs = window->addChild(kAXGroupRole, QStringLiteral("Tabs"));
    for (int i = 0; i < 12; ++i)
        tabs->addChild(QStringLiteral("AXRadioButton"), QStringLiteral("Tab %1").arg(i));

    auto scroll = window->addChild(kAXScrollAreaRole);
    auto page = scroll->addChild(QStringLiteral("AXWebArea"), title);
    for (int s = 0; s < 60; ++s) {
        auto section = page->addChild(kAXGroupRole);
        section->addChild(QStringLiteral("AXHeading"), QStringLiteral("Section %1").arg(s));
        section->addChild(kAXStaticTextRole)
            ->set(kAXValueAttribute, Value::string(QStringLiteral("Paragraph text")));
        section->addChild(QStringLiteral("AXLink"), QStringLiteral("Read more"));
        section->addChild(QStringLiteral("AXLink"), QStringLiteral("Share"));
        section->addChild(kAXButtonRole, QStringLiteral("Like"));
    }
    return window;
}

struct Desktop {
    std::shared_ptr<InMemoryBackend> accessibility = InMemoryBackend::install();
    std::shared_ptr<platform::workspace::InMemoryWorkspaceBackend> workspace =
        platform::workspace::InMemoryWorkspaceBackend::install();
    std::shared_ptr<platform::windows::InMemoryWindowListBackend> windowList =
        std::make_shared<platform::windows::InMemoryWindowListBackend>();
    InMemoryNodePtr window;
    int elements = 0;

    // titled: whether accessibility gives the window title (else the window
    // list has to, from a desktop of 40 windows).
    explicit Desktop(bool titled)
    {
        platform::workspace::RunningApplication app;
        app.processIdentifier = kBrowserPid;
        app.bundleIdentifier = QStringLiteral("org.example.Browser");
        app.localizedName = QStringLiteral("Browser");
        app.executableURL = QUrl::fromLocalFile(QStringLiteral("/usr/lib/browser/browser"));
        workspace->setFrontmostApplication(workspace->addApplication(app));

        window = browserWindow(titled ? QStringLiteral("Example Domain \u2014 Browser") : QString());
        auto root = InMemoryNode::make(kAXApplicationRole, QStringLiteral("Browser"));
        root->addChild(window);
        root->setReference(kAXMainWindowAttribute, window);
        root->setReference(kAXFocusedWindowAttribute, window);
        root->setReferences(kAXWindowsAttribute, {window});
        accessibility->addApplication(kBrowserPid, root);
        elements = countNodes(root);

        QList<platform::windows::WindowInfo> windows;
        for (int i = 0; i < 40; ++i) {
            platform::windows::WindowInfo info;
            info.ownerProcessIdentifier = i == 25 ? kBrowserPid : 2000 + i % 9;
            info.windowNumber = quint32(100 + i);
            info.name = QStringLiteral("Document %1 \u2014 Editor").arg(i);
            info.layer = i % 5 == 0 ? 3 : 0;
            info.bounds = QRectF(20 * (i % 10), 15 * (i % 12), 800, 600);
            windows << info;
        }
        windowList->setWindows(windows);
        windowList->setScreenFrames({QRectF(0, 0, 1920, 1080)});
        platform::windows::WindowList::setBackend(windowList);
        ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(true);
    }
    ~Desktop()
    {
        platform::windows::WindowList::setBackend(nullptr);
        platform::ax::setBackend(nullptr);
    }
};

void runSamples(benchmark::State& state, bool titled)
{
    Desktop desktop(titled);
    for (auto _ : state) {
        auto activity = ZRInfoExtractor::currentActivity();
        ZRInfoExtractor::callInfoExtractorForActivity(*activity);
        benchmark::DoNotOptimize(activity->details()->windowTitle());
    }
    state.counters["elements"] = desktop.elements;
    state.counters["window reads/sample"] = double(desktop.window->totalCalls()) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BM_SampleTitleFromAccessibility(benchmark::State& state)
{
    runSamples(state, true);
}
BENCHMARK(BM_SampleTitleFromAccessibility);

void BM_SampleTitleFromWindowList(benchmark::State& state)
{
    runSamples(state, false);
}
BENCHMARK(BM_SampleTitleFromWindowList);

} // namespace

int main(int argc, char** argv)
{
    // The sampler reads the tracker's settings; keep them out of the user's folders.
    QTemporaryDir home;
    qputenv("ZELMOR_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
