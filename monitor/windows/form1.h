#pragma once
// The main window: last line, counters, the fix display, the serial control
// Rs232c1, the playback timer Timer1 and the menu bar.
//
// The handlers of other subsystems forward in one line (form1.cpp) to the
// part named in their section (monitor/windows/form_events.h); their bodies
// live in that subsystem's folder.

#include <cstdint>
#include <string>

#include "monitor/windows/form_events.h"
#include "platform/forms/controls.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"

namespace monitor {

const forms::FormDesign& Form1Design();

class Form1 : public forms::Form {
 public:
  Form1();

  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};
  forms::Label Label3{*this, "Label3"};
  forms::Label Label5{*this, "Label5"};
  forms::Label Label6{*this, "Label6"};
  forms::TextBox Text1{*this, "Text1"};
  forms::Frame Frame1{*this, "Frame1"};
  forms::ControlArray<forms::Label> Label4{*this, "Label4"};
  forms::ControlArray<forms::Label> Label15{*this, "Label15"};
  forms::Timer Timer1{*this, "Timer1"};
  // Steps the NMEA speed hunt also while nothing arrives; on while the port
  // is open for an NMEA receiver.
  forms::Timer tmrSpeedHunt{*this, "tmrSpeedHunt"};
  forms::CustomControl Rs232c1{*this, "Rs232c1"};

  forms::MenuItem fileope{*this, "fileope"};
  forms::MenuItem loadfile{*this, "loadfile"};
  forms::MenuItem newfile{*this, "newfile"};
  forms::MenuItem fileclose{*this, "fileclose"};
  forms::MenuItem sline2{*this, "sline2"};
  forms::MenuItem endope{*this, "endope"};
  forms::MenuItem setope{*this, "setope"};
  forms::MenuItem dispei{*this, "dispei"};
  forms::MenuItem gldisp{*this, "gldisp"};
  forms::MenuItem line{*this, "line"};
  forms::MenuItem ips3000disp{*this, "ips3000disp"};
  forms::MenuItem satdisp{*this, "satdisp"};
  forms::MenuItem skydisp{*this, "skydisp"};
  forms::MenuItem scatdisp{*this, "scatdisp"};
  forms::MenuItem sline5{*this, "sline5"};
  forms::MenuItem geodisp{*this, "geodisp"};
  forms::MenuItem help{*this, "help"};
  forms::MenuItem dsphelp{*this, "dsphelp"};
  forms::MenuItem sline3{*this, "sline3"};
  forms::MenuItem dispmsg{*this, "dispmsg"};
  forms::MenuItem sline4{*this, "sline4"};
  forms::MenuItem version{*this, "version"};

  // monitor/windows: the View and Help menus.
  void gldisp_Click();
  void ips3000disp_Click();
  void satdisp_Click();
  void geodisp_Click();
  void dsphelp_Click();
  void dispmsg_Click();
  void version_Click();

  // The receiver kind follows the data and the settings: an NMEA receiver
  // unloads the two IPS-3000 windows and disables their menu items; an
  // IPS-3000 enables the items. Reception, playback and the settings call it.
  void FollowReceiverKind(bool nmea);

  // monitor/receiver (ReceptionPart): start-up, reception, port errors, the
  // receiver command and shut-down.
  void Form_Load();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void Rs232c1_Receive(std::string& RxString);
  void Rs232c1_Error(std::int16_t& ErrorCode);
  void Rs232c1_Transmit(std::string& TxString);
  void endope_Click();

  // monitor/recording (RecordingPart): the record file, its playback and the
  // File menu.
  void loadfile_Click();
  void newfile_Click();
  void fileclose_Click();
  void Timer1_Timer();
  void tmrSpeedHunt_Timer();

  // monitor/settings (SettingsPart): the settings window.
  void setope_Click();

  // monitor/pictures (PicturesPart): the sky and scatter windows.
  void skydisp_Click();
  void scatdisp_Click();

  // The parts the handlers above forward to; none given: the event does
  // nothing.
  void ForwardTo(ReceptionEvents* reception, RecordingEvents* recording, SettingsEvents* settings);
  void ForwardMapTo(MapEvents* map) { map_ = map; }
  void ForwardPicturesTo(PictureEvents* pictures) { pictures_ = pictures; }

 private:
  ReceptionEvents* reception_ = nullptr;
  MapEvents* map_ = nullptr;
  PictureEvents* pictures_ = nullptr;
  RecordingEvents* recording_ = nullptr;
  SettingsEvents* settings_ = nullptr;
};

// The text of the version box.
extern const std::string_view kVersionText;

}  // namespace monitor
