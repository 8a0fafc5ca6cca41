// platform/db/wait_notice.hpp: telling the front end that a statement waits for the database.
//
// While another program holds the write lock, a statement waits up to the busy timeout before it
// fails with "database is locked"; the clerk should see that the program waits (a wait cursor),
// not a window that froze. The driver calls NoticeWait() once each time a statement starts to
// wait; the front end's notice must not call back into the database.
#pragma once

#include <functional>

namespace rt::db {

void SetWaitNotice(std::function<void()> notice);  // empty: nobody is told
void NoticeWait();

}  // namespace rt::db
