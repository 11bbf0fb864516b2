/*
 * Connects the main window's menu items, timers and serial control to their handlers. The
 * constructor binds the events to methods of the window. Those for reception, recording, settings,
 * pictures and the map pass the event on through a pointer to the part concerned; the others open
 * a window, the help viewer or the version box themselves. Until ForwardTo, ForwardMapTo or
 * ForwardPicturesTo has supplied a part, its events do nothing.
 */
#include "monitor/windows/form1.h"

#include <filesystem>
#include <system_error>

#include "monitor/windows/help_file.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/language.h"
#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {

// Only marked for the catalogue here; version_Click translates it when the box is shown, so the
// text follows the running language.
const std::string_view kVersionText = forms::TrNoop("Messages",
                                                    "   ROVANTIS (LGXGPS) β Version 0.46\n\r"
                                                    "このﾊﾞｰｼﾞｮﾝではLGX(無線送信付加)機能は\n\r"
                                                    "まだ未ｻﾎﾟｰﾄの、ｶｰﾅﾋﾞ機能限定版です。\n\r"
                                                    "\n\r"
                                                    "   Linux 版 (Qt 6)");

// The base and the control members are built before this body runs, so the controls exist when
// handlers are attached. The lambdas hold a bare this: a copied or moved window would leave them
// calling the old object.
Form1::Form1() : Form(Form1Design()) {
  gldisp.OnClick([this] { gldisp_Click(); });
  ips3000disp.OnClick([this] { ips3000disp_Click(); });
  satdisp.OnClick([this] { satdisp_Click(); });
  geodisp.OnClick([this] { geodisp_Click(); });
  dsphelp.OnClick([this] { dsphelp_Click(); });
  dispmsg.OnClick([this] { dispmsg_Click(); });
  version.OnClick([this] { version_Click(); });

  OnLoad([this] { Form_Load(); });
  OnQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
  // The serial control's events are picked by string, so the compiler does not catch a wrong name.
  // The arguments are references, which lets the part change them, as with the text of Transmit.
  Rs232c1.OnText("Receive", [this](std::string& rxString) { Rs232c1_Receive(rxString); });
  Rs232c1.OnInteger("Error", [this](std::int16_t& errorCode) { Rs232c1_Error(errorCode); });
  Rs232c1.OnText("Transmit", [this](std::string& txString) { Rs232c1_Transmit(txString); });
  endope.OnClick([this] { endope_Click(); });

  loadfile.OnClick([this] { loadfile_Click(); });
  newfile.OnClick([this] { newfile_Click(); });
  fileclose.OnClick([this] { fileclose_Click(); });
  Timer1.OnTimer([this] { Timer1_Timer(); });
  tmrSpeedHunt.OnTimer([this] { tmrSpeedHunt_Timer(); });
  setope.OnClick([this] { setope_Click(); });
  skydisp.OnClick([this] { skydisp_Click(); });
  scatdisp.OnClick([this] { scatdisp_Click(); });
}

// Keeps bare pointers without owning them: a part must live as long as events can arrive, or be
// replaced by null first.
void Form1::ForwardTo(ReceptionEvents* reception, RecordingEvents* recording, SettingsEvents* settings) {
  reception_ = reception;
  recording_ = recording;
  settings_ = settings;
}

// form5 and form3 are the windows these two items open. Going back to an IPS-3000 enables the
// items but does not reopen the windows.
void Form1::FollowReceiverKind(bool nmea) {
  if (nmea) {
    form5().Unload();
    form3().Unload();
  }
  ips3000disp.SetEnabled(!nmea);
  satdisp.SetEnabled(!nmea);
}

// One line a handler, as a table.
// clang-format off
void Form1::Form_Load() { if (reception_) reception_->Form_Load(); }
void Form1::Form_QueryUnload(int& Cancel, int UnloadMode) { if (reception_) reception_->Form_QueryUnload(Cancel, UnloadMode); }
void Form1::Rs232c1_Receive(std::string& RxString) { if (reception_) reception_->Rs232c1_Receive(RxString); }
void Form1::Rs232c1_Error(std::int16_t& ErrorCode) { if (reception_) reception_->Rs232c1_Error(ErrorCode); }
void Form1::Rs232c1_Transmit(std::string& TxString) { if (reception_) reception_->Rs232c1_Transmit(TxString); }
void Form1::endope_Click() { if (reception_) reception_->endope_Click(); }
// The speed hunt's ticks go to the reception part, unlike those of Timer1, which drive the
// recording part.
void Form1::tmrSpeedHunt_Timer() { if (reception_) reception_->tmrSpeedHunt_Timer(); }

void Form1::loadfile_Click() { if (recording_) recording_->loadfile_Click(); }
void Form1::newfile_Click() { if (recording_) recording_->newfile_Click(); }
void Form1::fileclose_Click() { if (recording_) recording_->fileclose_Click(); }
void Form1::Timer1_Timer() { if (recording_) recording_->Timer1_Timer(); }

void Form1::setope_Click() { if (settings_) settings_->setope_Click(); }

void Form1::skydisp_Click() { if (pictures_) pictures_->skydisp_Click(); }
void Form1::scatdisp_Click() { if (pictures_) pictures_->scatdisp_Click(); }
// clang-format on

void Form1::gldisp_Click() { form6().Show(); }

void Form1::ips3000disp_Click() { form5().Show(); }

void Form1::satdisp_Click() { form3().Show(); }

void Form1::dispmsg_Click() { form4().Show(); }

void Form1::geodisp_Click() {
  if (map_) map_->geodisp_Click();
}

// The help viewer lives next to the program; the help file is the one of the
// shown language in the current directory, else the installed one, and the
// viewer is told the language. The start is not waited for and its result not
// examined.
void Form1::dsphelp_Click() {
  const forms::Language language = forms::ShownLanguage();
  // With an error code the check does not throw; a failed lookup counts as no file here, and the
  // installed help is used.
  std::error_code ignored;
  const bool here = std::filesystem::is_regular_file(std::string(HelpFileName(language)), ignored);
  forms::GetServices().programs->Start(forms::ProgramDirectory() + "/rovantis-help",
                                       {HelpFileFor(here, forms::ProgramDirectory(), language), "--language",
                                        std::string(forms::LanguageCode(language))});
}

void Form1::version_Click() {
  forms::GetServices().messageBox->Show(forms::Tr("Messages", kVersionText), forms::kMbIconInformation);
}

}  // namespace monitor
