// host/app/application.cpp: starting and ending the program around one front end.
#include "host/app/application.hpp"

#include <iostream>
#include <thread>

#include "host/db/database.hpp"
#include "host/frame/w_dw_print_preview.hpp"
#include "host/frame/w_loadman.hpp"
#include "host/frame/w_warehouse_graphics_father.hpp"
#include "host/functions/globals.hpp"
#include "host/login/reverse_right.hpp"
#include "host/login/server_user.hpp"
#include "platform/dataview/definition.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/registry.hpp"

namespace host {

void RegisterHostWindows() {
  auto& registry = rt::ui::WindowRegistry::Instance();
  registry.Register<w_dw_print_preview>("w_dw_print_preview");
  registry.Register<w_warehouse_graphics_father>("w_warehouse_graphics_father");
  registry.Register<w_loadman>("w_loadman");
}

Application::Application(rt::ui::Frontend& frontend, std::function<void()> register_module)
    : frontend_(frontend), register_module_(std::move(register_module)) {}

Application::~Application() {
  if (started_) {
    rt::ui::WindowRegistry::Instance().CloseAll();
    sqlca.Disconnect();
    rt::ui::SetFrontend(previous_frontend_);
  }
}

void Application::SetPasswordPrompt(PasswordPrompt prompt) { password_prompt_ = std::move(prompt); }

void Application::SetLogin(LoginPrompt prompt, LoginWait wait) {
  login_prompt_ = std::move(prompt);
  login_wait_ = wait ? std::move(wait)
                     : LoginWait([](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); });
}

int Application::Start(const std::string& settings_path, int argc, const char* const* argv,
                       const StartOptions& start) {
  return Start(LoadSettings(settings_path, argc, argv, start));
}

namespace {

// A refusal at start goes to standard error too, so a start from a script or a shortcut's log
// tells why the program did not come up.
void Tell(const std::string& text, rt::ui::Icon icon) {
  std::cerr << "outbound: " << text << std::endl;
  rt::ui::MessageBox("提示", text, icon);
}

}  // namespace

int Application::Start(const Settings& settings) {
  settings_ = settings;
  previous_frontend_ = rt::ui::SetFrontend(&frontend_);
  if (!settings_.errors.empty()) {
    std::string text = "设置有误, 程序不启动:";
    for (const std::string& error : settings_.errors) text += "\n" + error;
    Tell(text, rt::ui::Icon::StopSign);
    rt::ui::SetFrontend(previous_frontend_);
    return -1;
  }
  const int opened = OpenDatabase(sqlca, settings_.database, password_prompt_);
  if (opened == 1) {  // the clerk cancelled the server's password
    rt::ui::SetFrontend(previous_frontend_);
    return -1;
  }
  if (opened != 0) {
    Tell("数据库打开失败: " + DatabaseForMessages(settings_.database) + "\n" + sqlca.SQLErrText, rt::ui::Icon::StopSign);
    rt::ui::SetFrontend(previous_frontend_);
    return -1;
  }
  // Only the test fixture works on a database that ends with the program; a clerk's bills would
  // be lost at exit, as with an empty path.
  if (sqlca.IsThrowaway()) {
    sqlca.Disconnect();
    Tell("设置有误, 程序不启动:\ndatabase " + settings_.database +
             " is a throwaway database (in memory or temporary): its bills would be lost at exit",
         rt::ui::Icon::StopSign);
    rt::ui::SetFrontend(previous_frontend_);
    return -1;
  }
  if (IsReadOnly(sqlca)) {
    Tell("数据库只读, 可以查看, 不能保存: " + DatabaseForMessages(settings_.database), rt::ui::Icon::Exclamation);
  }
  // Before any window reads a view: a site's file replaces the built-in view of its name.
  if (!settings_.views.empty()) rt::DefinitionRegistry::Instance().AddSearchDir(settings_.views);
  if (Identify(settings_.user_id) != 0) {
    sqlca.Disconnect();
    rt::ui::SetFrontend(previous_frontend_);
    return -1;
  }
  started_ = true;
  RegisterWindows();
  return 0;
}

int Application::StartConnected(const std::string& suggested_user) {
  if (!sqlca.IsConnected()) return -1;
  previous_frontend_ = rt::ui::SetFrontend(&frontend_);
  if (Identify(suggested_user) != 0) {
    rt::ui::SetFrontend(previous_frontend_);
    return -1;
  }
  started_ = true;
  RegisterWindows();
  return 0;
}

int Application::Identify(const std::string& suggested_user) {
  gs_user_id.clear();
  gs_reverse_user_id.clear();
  std::string entitled, why;
  const int settled = SettleReverseUser(sqlca, settings_.reverse_user_id,
                                        !MayFillReverseUser(sqlca), entitled, why);
  if (settled != 0) {
    Tell(settled == 1 ? why : "读取返审用户失败, 程序不启动: " + sqlca.SQLErrText,
         rt::ui::Icon::StopSign);
    return -1;
  }
  std::string user;
  if (sqlca.OnServer()) {
    // The server's authentication was the login; the suggested user is not asked for, and
    // names nobody here.
    const int found = ServerUser(sqlca, user, why);
    if (found != 0) {
      Tell(found == 1 ? why : "读取用户失败, 程序不启动: " + sqlca.SQLErrText, rt::ui::Icon::StopSign);
      return -1;
    }
  } else if (Ask(suggested_user, user) != 0) {
    return -1;
  }
  settings_.user_id = user;
  gs_user_id = user;
  gs_reverse_user_id = entitled;
  return 0;
}

int Application::Ask(const std::string& suggested_user, std::string& user) {
  if (!login_prompt_) {
    Tell("没有登录窗口, 程序不启动。", rt::ui::Icon::StopSign);
    return -1;
  }
  return LogIn(sqlca, suggested_user, login_prompt_, login_wait_, user);
}

void Application::RegisterWindows() {
  RegisterHostWindows();
  if (register_module_) register_module_();
  // Items of windows that exist are enabled; the rest stay disabled.
  m_main().Refresh();
}

}  // namespace host
