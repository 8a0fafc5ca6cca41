// host/frame/w_loadman.hpp: w_loadman, the loading-staff window the picking window opens for a
// bill, showing the bill's actual weight and volume totals and its id.
//
// Its one string parameter is "H", the weight total's text filled with blanks to 10 characters,
// the volume total's text likewise, then the bill id. A text of 10 or more characters gets no
// blank, so a long weight runs into the volume: the volume's filling blanks then tell its
// length. Two long totals run together without a blank; they are told apart by the rule that a
// total has at most 4 decimal places, taking the shortest weight of at least 10 characters that
// leaves both parts numbers. A parameter that does not read so is shown as it came.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/controls.hpp"
#include "platform/ui/window.hpp"

class w_loadman : public rt::ui::Window {
 public:
  w_loadman();

  struct Parm {
    std::string weight, volume, billid;
  };
  // Reads the parameter; nullopt when it is not of the form above.
  static std::optional<Parm> wf_parse(const std::string& parm);

  // ---- controls (borrowed: the window owns them) ----
  rt::ui::StaticText* st_billid_t = nullptr;  // "出库单号"
  rt::ui::StaticText* st_billid = nullptr;
  rt::ui::StaticText* st_weight_t = nullptr;  // "实际重量(吨)"
  rt::ui::StaticText* st_weight = nullptr;
  rt::ui::StaticText* st_volume_t = nullptr;  // "实际体积(立方)"
  rt::ui::StaticText* st_volume = nullptr;
  rt::ui::CommandButton* cb_close = nullptr;  // "关闭"

  std::string is_parm;  // the parameter as it came

  // Takes the parameter from the message object and shows it.
  rt::ui::EventResult open() override;
};
