// The Agenda Wizard's commands: open its dialog, and detach agenda slides from the agenda.
#include "addin/agenda_upkeep.h"
#include "addin/commands.h"
#include "agenda/agenda_document.h"
#include "agenda/agenda_generator.h"
#include "agenda/agenda_wizard.h"
#include "core/errors.h"
#include "core/product_name.h"
#include "core/shared_state.h"
#include "host/host.h"
#include "platform/ui_driver.h"

namespace plorin {

void showAgendaWizard() {
    trap("EfficiencyTools, showAgendaWizard", [&] {
        AgendaWizard wizard;
        wizard.Show(true);
        wizard.Unload();
    });
}

void disconnectAgendaSlides() {
    trap("EfficiencyTools, disconnectAgendaSlides", [&] {
        if (!havePresentationWindow()) return;
        // The question is asked only where there is something to disconnect: with no slide
        // selected (the sorter with nothing selected) or no agenda slide among them, the
        // user is told what to select instead.
        host::SlideRange slides;
        try {
            slides = hostApplication().ActiveWindow()->Selection().SlideRange();
        } catch (const host::HostError& e) {
            if (e.number() != host::PP_E_INVALIDREQUEST) throw;
        }
        std::vector<std::shared_ptr<host::Slide>> agendaSlides;
        for (const auto& slide : slides.all())
            if (slide->Tags().Item(kRoleTag) == kAgendaSlideRole) agendaSlides.push_back(slide);
        if (agendaSlides.empty()) {
            platform::MsgBox(slides.Count() == 0
                                 ? "Nothing appropriate is currently selected. Please select the agenda "
                                   "slides you would like to disconnect from the Agenda Wizard."
                                 : "The selected slides hold no agenda slides. Please select the agenda "
                                   "slides you would like to disconnect from the Agenda Wizard.",
                             platform::vbInformation, kProductName);
            return;
        }
        const int answer = platform::MsgBox(
            "If you disconnect agenda slides from the Agenda Wizard, the Agenda Wizard will not update or remove these "
            "slides in the future.\r\n\r\nAre you sure you want to disconnect the selected agenda slides from the "
            "Agenda Wizard?",
            platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2, kProductName);
        if (answer != platform::vbYes) return;
        for (const auto& slide : agendaSlides) {
            slide->Tags().Delete(kRoleTag);
            slide->Tags().Delete(kSlideIdTag);
            for (const auto& shape : slide->Shapes().all()) {
                shape->Tags().Delete(kRoleTag);
                shape->Tags().Delete(kContentTag);
                shape->Tags().Delete(kPropertiesTag);
            }
        }
    });
}

}  // namespace plorin
