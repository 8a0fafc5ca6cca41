// platform/db/server_pipeline.hpp: many prepared statements sent to the server in one exchange
// (libpq's pipeline mode). Internal to the server driver.
//
// One round trip per statement is what a data view's update of a thousand lines costs on a
// server otherwise; pipelined, the statements go out back to back and their answers are read
// after. The server runs them in order; the first that fails aborts the ones after it (they do
// not run), and the caller learns which failed from the answers.
#pragma once

#include <string>
#include <vector>

#include "platform/db/server_session.hpp"

namespace rt::db {

// One statement prepared on the session, with its values as text (nullptr for a null).
struct PipelinedQuery {
  const std::string* name = nullptr;  // borrowed: the prepared statement's name
  std::vector<std::string> texts;
  std::vector<const char*> values;    // into `texts`
};

struct PipelinedAnswer {
  enum class State { NotRun, Done, Failed } state = State::NotRun;
  long changed = 0;    // rows an INSERT, UPDATE or DELETE touched
  std::string value;   // the first cell of a select's first row
  std::string error;   // the database's message when it failed
};

// Sends `queries` in order, a bounded number between two sync points (so that neither side's
// buffers fill while the other waits), and reads an answer for each; after a failed query
// nothing more is sent and the rest stay NotRun. Answers false, with `error`, when the exchange
// itself broke (the connection lost, the library refused): the connection is then made anew
// where it was not lost, since a broken exchange leaves it unusable, and what was open on it is
// rolled back by the server.
bool RunPipelined(Session& s, const std::vector<PipelinedQuery>& queries, std::vector<PipelinedAnswer>& answers,
                  std::string& error);

}  // namespace rt::db
