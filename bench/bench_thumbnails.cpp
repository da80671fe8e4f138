// Building the Slide Wizard gallery's pictures: one template whose slides each hold a title,
// a few boxes with text and an arrow, and a menu item per slide. Every iteration draws every
// picture again (the stored date is reset), as after the templates changed.
//
// The gallery opened warm: its pictures drawn and decoded already, the host asks for the
// item count and for every item's label and picture. The cost per item should not grow with
// the gallery (goal: 500 items within 11 times 50).
//
// A cold 50-item gallery while another program's writes wait to reach the same file system:
// 200 MB written just before each iteration (outside the timing), not flushed, as a user
// copying a film would leave. The gallery should wait for its own files only (goal: under
// 40 ms). Run pinned to one core with repetitions, e.g.
//   taskset -c 3 ./bench_thumbnails --benchmark_filter=Beside --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/folder_layout.h"
#include "core/shared_state.h"
#include "host/clipboard.h"
#include "host/host.h"
#include "host/text.h"
#include "libraries/library_menus.h"
#include "libraries/menu_file.h"
#include "libraries/thumbnails.h"
#include "platform/services.h"
#include "platform/xml_dom.h"

namespace {

constexpr std::uint32_t kFills[] = {0xC07020, 0x20A0F0, 0x40B040, 0x9040C0};

struct SlideWizardLibrary {
    // settingsInFile: the user's settings in a file of the library's folder, as installed.
    explicit SlideWizardLibrary(int items, bool settingsInFile = false) : app("14.0") {
        char tmpl[] = "/tmp/varnotel-bench-XXXXXX";
        root = std::string(mkdtemp(tmpl)) + "/";
        registry = settingsInFile ? platform::makeFileRegistry(root + "settings.reg") : platform::makeMemoryRegistry();
        platform::useRegistryStore(registry.get());
        std::filesystem::create_directories(root + "program");
        std::filesystem::create_directories(root + "customization/styles/first");
        plorin::setAddInFolder(root + "program/");
        plorin::SharedState& s = plorin::state();
        s.application = &app;
        s.layout = plorin::computeFolderLayout(root + "program/");

        auto deck = app.Presentations().Add(false);
        std::string menu = "<Varnotel><style name=\"First\" folder=\"first\"/><menu name=\"M\"><submenu name=\"S\">";
        for (int i = 1; i <= items; ++i) {
            auto slide = deck->Slides().Add(i, 12);
            auto title = slide->Shapes().AddTextbox(1, 36, 20, 648, 60);
            title->TextFrame().TextRange().setText("Slide " + std::to_string(i));
            for (int k = 0; k < 4; ++k) {
                auto box = slide->Shapes().AddShape(host::msoShapeRoundedRectangle, 36.0f + 165.0f * k, 120, 150, 300);
                box->Fill().ForeColor().setRGB(kFills[k]);
                box->TextFrame().TextRange().setText("Point " + std::to_string(k + 1) + "\rDetail");
            }
            slide->Shapes().AddShape(host::msoShapeRightArrow, 36, 440, 648, 60);
            menu += "<menuitem name=\"Item" + std::to_string(i) + "\" file=\"deck.ppt\" slideNo=\"" +
                    std::to_string(i) + "\"/>";
        }
        deck->SaveAs(root + "customization/styles/first/deck.ppt");
        deck->Close();
        std::ofstream(root + "customization/menu.xml") << menu << "</submenu></menu></Varnotel>";
        if (!plorin::loadMenuFile(plorin::kRibbonMenuFileLead)) ok = false;
        ::sync();  // the setting-up itself is no other program's unsaved data
    }
    ~SlideWizardLibrary() {
        plorin::SharedState& s = plorin::state();
        s.application = nullptr;
        s.menuDocument.reset();
        s.styleNames.Clear();
        s.styleFolders.Clear();
        s.currentStyle.clear();
        host::clipboard().clear();
        plorin::setAddInFolder("");
        platform::useRegistryStore(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);  // unflushed data goes without being written
    }
    // Another program's new file, written and left to the system to flush. The last one goes
    // first, unwritten (its pages are dropped); a new file, as truncating one would make the
    // file system start writing it at once.
    bool writeOtherData(std::size_t megabytes) {
        ::unlink((root + "film.bin").c_str());
        const int fd = ::open((root + "film.bin").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(1 << 20, 'f');
        bool written = true;
        for (std::size_t i = 0; i < megabytes && written; ++i)
            written = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
        return ::close(fd) == 0 && written;
    }
    void forgetThumbnails() {
        std::error_code ec;
        std::filesystem::remove_all(plorin::state().layout.thumbs, ec);
    }
    std::unique_ptr<platform::RegistryStore> registry;
    host::Application app;
    std::string root;
    bool ok = true;
};

void BM_SlideWizardThumbnails(benchmark::State& state) {
    SlideWizardLibrary library(static_cast<int>(state.range(0)));
    if (!library.ok) state.SkipWithError("the menu did not load");
    for (auto _ : state) {
        plorin::ThumbnailSettings settings;  // no stored date: every picture is drawn
        if (!plorin::createSlideWizardThumbs(settings)) state.SkipWithError("a thumbnail failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SlideWizardThumbnails)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SlideWizardGalleryWarm(benchmark::State& state) {
    SlideWizardLibrary library(static_cast<int>(state.range(0)));
    plorin::ThumbnailSettings settings;
    if (!library.ok || !plorin::createSlideWizardThumbs(settings)) state.SkipWithError("no pictures");
    const host::IRibbonControl gallery{"slideWizard_1_1", "M\\S"};
    for (auto _ : state) {
        const int count = plorin::slideWizard_getItemCount(gallery);
        for (int i = 0; i < count; ++i) {
            benchmark::DoNotOptimize(plorin::slideWizard_getItemLabel(gallery, i));
            benchmark::DoNotOptimize(plorin::slideWizard_getItemImage(gallery, i));
        }
        if (count != state.range(0)) state.SkipWithError("items missing");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SlideWizardGalleryWarm)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_ColdGalleryBesideOtherWrites(benchmark::State& state) {
    SlideWizardLibrary library(50, true);
    if (!library.ok) state.SkipWithError("the menu did not load");
    for (auto _ : state) {
        state.PauseTiming();
        library.forgetThumbnails();
        if (!library.writeOtherData(static_cast<std::size_t>(state.range(0))))
            state.SkipWithError("the other data could not be written");
        plorin::ThumbnailSettings settings;  // no stored date: every picture is drawn
        state.ResumeTiming();
        if (!plorin::createSlideWizardThumbs(settings) || settings.slideWizardDate <= 0)
            state.SkipWithError("the gallery's pictures were not drawn");
    }
}
// The megabytes of other data waiting; 0 for the gallery on an idle disk.
BENCHMARK(BM_ColdGalleryBesideOtherWrites)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
