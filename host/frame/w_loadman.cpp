// host/frame/w_loadman.cpp: the loading-staff window: reading its parameter and showing it.
#include "host/frame/w_loadman.hpp"

#include "platform/ui/convert.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

namespace {

// A total as the runtime writes a number: optional '-', digits, at most one '.', then 1 to 4
// decimal places.
bool IsTotal(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i == s.size()) return true;
  if (s[i] != '.') return false;
  ++i;
  size_t places = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++places;
  return i == s.size() && places >= 1 && places <= 4;
}

// Splits "<weight><volume>" run together, the weight being at least 10 characters long.
std::optional<std::pair<std::string, std::string>> SplitJoined(const std::string& t) {
  for (size_t len = 10; len < t.size(); ++len) {
    if (IsTotal(t.substr(0, len)) && IsTotal(t.substr(len))) return std::pair{t.substr(0, len), t.substr(len)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<w_loadman::Parm> w_loadman::wf_parse(const std::string& parm) {
  if (parm.size() < 2 || parm[0] != 'H') return std::nullopt;
  const std::string rest = parm.substr(1);
  // The bill id starts at the first character no total holds (ids begin with letters).
  size_t id_at = rest.find_first_not_of("0123456789.- ");
  if (id_at == std::string::npos) return std::nullopt;
  std::string totals = rest.substr(0, id_at);
  Parm p;
  p.billid = rest.substr(id_at);
  // Fields of 10 when the weight's text is short enough to be filled with blanks.
  std::string first = totals.substr(0, std::min<size_t>(10, totals.size()));
  if (first.find(' ') != std::string::npos) {
    p.weight = rt::ui::Trim(first);
    p.volume = rt::ui::Trim(totals.substr(first.size()));
  } else {
    // A long weight runs into the volume; the volume's filling blanks give its length.
    size_t end = totals.find_last_not_of(' ') + 1;
    std::string joined = totals.substr(0, end);
    size_t blanks = totals.size() - end;
    if (blanks > 0 && blanks < 10 && joined.size() > 10 - blanks) {
      p.weight = joined.substr(0, joined.size() - (10 - blanks));
      p.volume = joined.substr(joined.size() - (10 - blanks));
    } else if (blanks > 0) {
      return std::nullopt;
    } else if (auto split = SplitJoined(joined)) {
      p.weight = split->first;
      p.volume = split->second;
    } else {
      return std::nullopt;
    }
  }
  if (!IsTotal(p.weight) || !IsTotal(p.volume)) return std::nullopt;
  return p;
}

w_loadman::w_loadman() : rt::ui::Window("w_loadman") {
  SetTitle("装卸人员");
  SetGeometry(0, 0, 1800, 900);
  SetPopup(true);  // over the bill window that opened it
  const struct {
    rt::ui::StaticText** member;
    const char *name, *text;
    int x, y, width;
  } texts[] = {
      {&st_billid_t, "st_billid_t", "出库单号", 40, 60, 500},
      {&st_billid, "st_billid", "", 580, 60, 1000},
      {&st_weight_t, "st_weight_t", "实际重量(吨)", 40, 200, 500},
      {&st_weight, "st_weight", "", 580, 200, 1000},
      {&st_volume_t, "st_volume_t", "实际体积(立方)", 40, 340, 500},
      {&st_volume, "st_volume", "", 580, 340, 1000},
  };
  for (const auto& t : texts) {
    *t.member = &Add<rt::ui::StaticText>(t.name);
    (*t.member)->SetText(t.text);
    (*t.member)->SetGeometry(t.x, t.y, t.width, 76);
  }
  cb_close = &Add<rt::ui::CommandButton>("cb_close");
  cb_close->SetText("关闭");
  cb_close->SetGeometry(1300, 600, 300, 92);
  cb_close->on.clicked = [this]() -> rt::ui::EventResult {
    rt::ui::Close(*this);
    return 0;
  };
}

rt::ui::EventResult w_loadman::open() {
  is_parm = rt::ui::message().string_parm;
  if (auto p = wf_parse(is_parm)) {
    st_billid->SetText(p->billid);
    st_weight->SetText(p->weight);
    st_volume->SetText(p->volume);
  } else {
    // Shown as it came, so the clerk still sees what the bill window sent.
    st_billid->SetText(is_parm);
  }
  return {};
}
