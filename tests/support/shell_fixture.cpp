/*
 * Gives each test a clean start in one process: it points the application at the fixture's own
 * temporary folder, then runs the reset function of one module after another. TextLogFixture
 * builds on that set-up and opens the text log once the resets are done. Tests put their input
 * files into the folder through WriteAppFile, run the code, and read results back with
 * ReadWholeFile, directly or through Log. The folder lives as long as the fixture object, while
 * the modules' state outlives it, which is why the resets come before a test rather than after it.
 */
#include "shell_fixture.h"

#include "customforms/cde_message_forms.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/input/de_buttons.h"
#include "dataentry/input/de_combo_events.h"
#include "dataentry/input/de_input_services.h"
#include "dataentry/build/de_screen_services.h"
#include "hostcmd/command_packets.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_session_setup.h"
#include "hostcmd/family_packets.h"
#include "hostcmd/packet_handlers.h"
#include "hostcmd/windowed_terminal_packets.h"
#include "hostcmd/packet_marks.h"
#include "hostcmd/packets.h"
#include "hostcmd/touch_control.h"
#include "session/update_curr_screen.h"
#include "navigation/data_entry_window_switch.h"
#include "navigation/html_link_actions.h"
#include "navigation/main_window_nav.h"
#include "navigation/menu_template_sets.h"
#include "navigation/nav_handoff_services.h"
#include "navigation/nav_slots.h"
#include "platform/app/virtual_key_map.h"
#include "platform/fs/app_folder.h"
#include "screen/custom_message_forms.h"
#include "screen/drawn_boxes.h"
#include "screen/drawn_lines.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "screen/host_prompts.h"
#include "screen/jovik_popups.h"
#include "screen/lookup_panel.h"
#include "screen/trequa_hybrid.h"
#include "screen/trimbel_menu.h"
#include "services/input_blocking.h"
#include "services/screen_capture.h"
#include "shell/main_window_commands.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/emulator_setup.h"
#include "services/key_map.h"
#include "services/log_exception_report.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/de_button_defs.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/init_patterns.h"
#include "services/records/init_settings.h"
#include "services/records/input_fields.h"
#include "services/records/logon_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/records/session_state.h"
#include "services/special_fields.h"
#include "services/variables.h"
#include "session/data_arrival.h"
#include "session/idle_helpers.h"
#include "session/idle_step.h"
#include "session/login_prompts.h"
#include "session/raw_terminal.h"
#include "session/receive_ring.h"
#include "session/screen_handoffs.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/terminal_buffer.h"
#include "session/trigger_settings.h"
#include "dataentry/build/de_html_views.h"
#include "hostcmd/email_queue.h"
#include "dataentry/build/de_page_sounds.h"
#include "shell/main_window_layout.h"
#include "shell/startup.h"

#include <filesystem>
#include <fstream>

// GoogleTest builds a new fixture object for each test and calls this before the test body. A
// derived fixture with its own SetUp has to call this one itself, because the override replaces
// it.
void ShellFixture::SetUp()
{
    // A failed ASSERT returns from this function at once, so no reset below runs, and GoogleTest
    // then skips the test body.
    ASSERT_TRUE(dir.isValid());
    // AppPath builds its paths from the same folder, so a file a test writes there lies where the
    // application is told to look.
    pf::SetAppDir(dir.path().toStdString());
    // A keyboard state a test before set stays with that test: keys sent without modifiers read as such.
    pf::SetKeyboardState(std::nullopt);
    // The modules keep their state in the process, not in the fixture. A module that gains such
    // state needs its reset in this list, or what one test leaves behind reaches the next test run
    // in the same process.
    ResetStartupForTests();
    ResetConfigFilesForTests();
    ResetAppSwitchesForTests();
    ResetFamiliesForTests();
    ResetCurrentScreenForTests();
    ResetInputFieldsForTests();
    ResetFinderSettingsForTests();
    ResetHostPromptsForTests();
    ResetJovikPopupsForTests();
    ResetFieldFindersForTests();
    ResetDrawnBoxesForTests();
    ResetTrequaHybridForTests();
    ResetNavSlotsForTests();
    ResetCustomMessageFormsForTests();
    ResetCDEMessageFormsForTests();
    ResetTouchControlForTests();
    ResetCommandPacketsForTests();
    ResetDEScreenFlagsForTests();
    ResetCurrScreenRefreshForTests();
    ResetDrawnLinesForTests();
    ResetDECellMapsForTests();
    ResetLoggingForTests();
    ResetExceptionReportForTests();
    ResetKeyMapForTests();
    ResetDEParametersForTests();
    ResetFoldersForTests();
    ResetVariablesForTests();
    ResetSpecialFieldsForTests();
    ResetSessionStateForTests();
    ResetLogOnSettingsForTests();
    ResetFamilySettingsForTests();
    ResetEmulatorSetupForTests();
    ResetPacketsForTests();
    ResetPacketHandlersForTests();
    ResetFamilyPacketsForTests();
    ResetWindowedTerminalForTests();
    ResetHostMessagesForTests();
    ResetReceiveRingForTests();
    ResetDataArrivalForTests();
    ResetSessionTimersForTests();
    ResetIdleMachineForTests();
    ResetIdleHelpersForTests();
    ResetScreenHandoffsForTests();
    ResetPacketMarksForTests();
    ResetLookupModelForTests();
    ResetTrimbelMenuForTests();
    ResetRawTerminalForTests();
    ResetMenuPagesForTests();
    ResetDEFormStateForTests();
    ResetDESelectionForTests();
    ResetTypeAheadForTests();
    ResetMainWindowSettingsForTests();
    ResetTriggerSettingsForTests();
    ResetMainWindowLayoutForTests();
    ResetSessionTerminalForTests();
    ResetTerminalBufferForTests();
    ResetSessionSettingsForTests();
    ResetInitSettingsForTests();
    ResetInitPatternsForTests();
    ResetMqSessionSettingsForTests();
    ResetHTMLDataEntryPagesForTests();
    ResetDEWindowSwitchForTests();
    ResetLoginPromptsForTests();
    ResetMenuTemplatesForTests();
    ResetHtmlActionsForTests();
    ResetInputBlockingForTests();
    ResetScreenCaptureForTests();
    ResetMainWindowColoursForTests();
    ResetDEHtmlViewsForTests();
    ResetDEPageSoundsForTests();
    ResetDEButtonDefsForTests();
    ResetDEButtonsForTests();
    ResetDEComboForTests();
    ResetEmailQueueForTests();
}

// The temporary folder still exists here: dir is a member, so it is removed only when the fixture
// object is destroyed, after TearDown. The other modules keep their state until the next SetUp.
void ShellFixture::TearDown()
{
    ResetConfigFilesForTests();
}

// The base set-up has to come first. Its list includes the logging reset, so switches set before
// it would not be sure to last.
void TextLogFixture::SetUp()
{
    ShellFixture::SetUp();
    LogState.LoggingEnabled = true;
    LogState.TextLogOnly = true;
    // Opened last, with the application folder and both switches already in place.
    OpenLogFile();
}

// Reads the file again from its start on each call, so a later call also sees lines that reached
// the file in the meantime. Without a log file the result is empty, and Logged then answers false.
std::string TextLogFixture::Log()
{
    return ReadWholeFile(TextLogFileName());
}

// Only joins the two parts, so "sub/a.ini" becomes the folder's path plus "/sub/a.ini". Nothing is
// created or checked, which lets a test also name a file that should not exist.
std::string ShellFixture::AppPath(const std::string& relativePath) const
{
    return dir.path().toStdString() + "/" + relativePath;
}

std::string ShellFixture::WriteAppFile(const std::string& relativePath, const std::string& content)
{
    const std::string path = AppPath(relativePath);
    // For "sub/a.ini" this makes "sub"; for "Default.ini" the parent is the temporary folder
    // itself and nothing changes. It throws when a folder cannot be made.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // content is on file before the path is returned. Binary mode keeps the line ends as given,
    // and an existing file is replaced.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A stream that did not open yields its end at once, which is how a missing file becomes an
    // empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CountOccurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search goes on one character after the last hit, not after its end: "aa" in "aaa" is
    // found at 0 and at 1, giving 2. An empty part matches at each position and at the end, so
    // "abc" gives 4.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
