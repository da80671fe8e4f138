// A cold 50-item Slide Wizard gallery (no thumbnail on disk: every picture drawn and written,
// then the date that says they are drawn) while another program's writes wait to reach the
// same file system: 200 MB written just before, not flushed, as a user copying a film would
// leave. The gallery should wait for its own files only. Goal: under 40 ms.
//
// The other data is written again before each iteration (outside the timing), so every
// iteration meets it unflushed. Run pinned to one core with repetitions, e.g.
//   taskset -c 3 ./bench_gallery_beside_other_writes --benchmark_repetitions=5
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
#include "libraries/menu_file.h"
#include "libraries/thumbnails.h"
#include "platform/services.h"
#include "platform/xml_dom.h"

namespace {

constexpr std::uint32_t kFills[] = {0xC07020, 0x20A0F0, 0x40B040, 0x9040C0};

struct Gallery {
    explicit Gallery(int items) : app("14.0") {
        char tmpl[] = "/tmp/varnotel-bench-gallery-XXXXXX";
        root = std::string(mkdtemp(tmpl)) + "/";
        std::filesystem::create_directories(root + "program");
        std::filesystem::create_directories(root + "customization/styles/first");
        registry = platform::makeFileRegistry(root + "settings.reg");  // the user's settings are a file
        platform::useRegistryStore(registry.get());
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
            menu += "<menuitem name=\"Item" + std::to_string(i) + "\" file=\"deck.ppt\" slideNo=\"" +
                    std::to_string(i) + "\"/>";
        }
        deck->SaveAs(root + "customization/styles/first/deck.ppt");
        deck->Close();
        std::ofstream(root + "customization/menu.xml") << menu << "</submenu></menu></Varnotel>";
        ok = plorin::loadMenuFile(plorin::kRibbonMenuFileLead);
        ::sync();  // the setting-up itself is no other program's unsaved data
    }
    ~Gallery() {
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
        std::filesystem::remove_all(root, ec);  // the unflushed data goes without being written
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

    host::Application app;
    std::unique_ptr<platform::RegistryStore> registry;
    std::string root;
    bool ok = true;
};

void BM_ColdGalleryBesideOtherWrites(benchmark::State& state) {
    Gallery gallery(50);
    if (!gallery.ok) state.SkipWithError("the menu did not load");
    for (auto _ : state) {
        state.PauseTiming();
        gallery.forgetThumbnails();
        if (!gallery.writeOtherData(static_cast<std::size_t>(state.range(0))))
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
