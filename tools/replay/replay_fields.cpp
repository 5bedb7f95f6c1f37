/*
 * Runs the input-field, box and line finders over the shared screen model and prints their result
 * tables. The finders take no arguments here and leave their results in global tables, so the
 * screen must be filled before PrintFields runs, and LoadFinderSettings has to come before it if
 * the settings are to count.
 */
#include "replay_fields.h"

#include "platform/app/dialogs.h"
#include "screen/drawn_boxes.h"
#include "screen/drawn_lines.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/records/input_fields.h"

#include <iostream>
#include <ostream>

namespace replay {

void LoadFinderSettings()
{
    // A bad trigger string would raise a message box: headless, it goes to standard error instead.
    pf::SetDialogResponder([](const pf::TDialogRequest& request, QString*) {
        std::cerr << "replay: " << request.text.toStdString() << '\n';
        // Answers with the default button, so loading continues without a user.
        return pf::ModalResultOf(pf::DefaultButton(request.buttons));
    });
    TGUIform form;
    form.LoadScreenTriggerSettings();
    ReadFinderSettings();
}

void PrintFields(std::ostream& out)
{
    FindInputFields();
    // The tables are 1-based. Fields are counted, while boxes and lines are found by testing every
    // slot for InUse.
    for (int i = 1; i <= InputFields.BevelCount; ++i) {
        const tBevels& b = InputFields.Bevels[i];
        out << "field " << b.Row << ' ' << b.Col << ' ' << b.Len << '\n';
    }
    FindClosedSWs();
    for (int k = 1; k <= MaxSW; ++k) {
        const tSWinfo& b = DrawnBoxes.SW[k];
        if (b.InUse) out << "box " << b.TLrow << ' ' << b.TLcol << ' ' << b.BLrow << ' ' << b.TRcol << '\n';
    }
    SetupDrawnLinesInfo();
    for (int k = 1; k <= MaxDrawnLines; ++k) {
        const tDrawnLine& l = DrawnLines.HorizLines[k];
        // Both end columns belong to the line, hence the + 1: columns 5 to 14 give a length of 10.
        if (l.InUse)
            out << "line " << l.FirstRow << ' ' << l.FirstCol << ' ' << l.LastCol - l.FirstCol + 1 << '\n';
    }
    out.flush();
}

}  // namespace replay
