// platform/db/wait_notice.cpp: the one wait notice of the program.
#include "platform/db/wait_notice.hpp"

#include <utility>

namespace rt::db {

namespace {
std::function<void()>& Notice() {
  static std::function<void()> notice;
  return notice;
}
}  // namespace

void SetWaitNotice(std::function<void()> notice) { Notice() = std::move(notice); }

void NoticeWait() {
  if (Notice()) Notice()();
}

}  // namespace rt::db
