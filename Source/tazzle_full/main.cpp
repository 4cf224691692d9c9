// The Tazzle program: runs the start-up script named by the first argument
// ("autoexec.txt" by default) through the engine's shared console, steps the
// tasks it starts until none is left, and tears the engine down. The Qt
// application object lives for the whole run, for the parts of the program
// that use Qt (here: opening web pages in the desktop's browser).
//
// The game's options are made before the script runs and saved after the
// last task ended, while the log is still there. libcurl is set up before any
// thread starts; at the end the sharing client's running requests are told to
// stop and given two seconds, and libcurl is torn down only when none runs.
//
// The Qt application object is made on xcb with offscreen behind it when an
// X display answers, on offscreen alone when none does, whatever platform
// QT_QPA_PLATFORM named (Qt would abort on one that cannot start), and SDL is
// kept to its X11 driver, so that without a display the window task reports
// it and the program ends with 1 (vemo/platform/displaycheck.h).
//
// SIGTERM and SIGINT are taken first thing and end the run with 0 at the main
// loop's next pass, whenever they come. SIGPIPE is ignored: a write into a
// closed connection is an error of that write, never the end of the program.
//
// Exit code: 0 when the start-up script ran, 1 when it could not be opened
// or a task the program cannot run without (the window) could not start.
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tazzle_full/gamelifetime.h"
#include "tazzle_full/gameplay/ctazzlegameplaycommands.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/web/http/httprequests.h"
#include "tazzle_full/web/web_api.h"
#include "vemo/platform/displaycheck.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/tasks/applicationrunner.h"
#include "vemo/tasks/terminaterequest.h"
#include "vemo/utils/log/log.h"

namespace {

// The desktop's file dialogs ("DebugOpenRecording", the editor's load and
// save). The frame waits while one is open and for 200 ms of Qt's event loop
// after it, so that the closed dialog is cleaned up.
class CQtOpenFileDialog : public tazzle::IOpenFileDialog {
 public:
  std::string GetOpenFileName(const std::string& caption, const std::string& folder,
                              const std::string& filter) override {
    const QString file = QFileDialog::getOpenFileName(nullptr, QString::fromStdString(caption),
                                                      QString::fromStdString(folder),
                                                      QString::fromStdString(filter));
    return Finish(file);
  }
  std::string GetSaveFileName(const std::string& caption, const std::string& proposedFile,
                              const std::string& filter) override {
    const QString file = QFileDialog::getSaveFileName(nullptr, QString::fromStdString(caption),
                                                      QString::fromStdString(proposedFile),
                                                      QString::fromStdString(filter));
    return Finish(file);
  }

 private:
  static std::string Finish(const QString& file) {
    QTimer::singleShot(200, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    return file.toUtf8().toStdString();
  }
};

// A warning when Qt could not start on the first platform of its list (xcb
// whose display stopped answering after the check): its dialogs then show
// nowhere.
void ReportToolkitFallback() {
  const QString wanted =
      qEnvironmentVariable("QT_QPA_PLATFORM").section(';', 0, 0).section(':', 0, 0);
  const QString running = QGuiApplication::platformName();
  if (wanted.isEmpty() || running == wanted) return;
  vemo::CLog::GetSingletonPtr()->Warning()
      << "The dialogs' toolkit could not start on \"" << wanted.toStdString()
      << "\" and runs on \"" << running.toStdString() << "\": its dialogs show nowhere"
      << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything slow and before SDL starts: a SIGTERM at any moment of
  // the start-up is kept and ends the run at the main loop's first pass.
  vemo::InstallTerminateHandlers();
  // A write into a connection the other end has closed (an X server that
  // dropped a new connection, a web server gone) fails with its error instead
  // of ending the program.
  std::signal(SIGPIPE, SIG_IGN);
  tazzle::InitHttp();
  vemo::PrepareForTheDisplay();
  QApplication application(argc, argv);
  ReportToolkitFallback();
  CQtOpenFileDialog openFileDialog;
  tazzle::SetOpenFileDialog(&openFileDialog);
  tazzle::SetUrlOpener([](const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(url.c_str())));
  });
  // The game options save the window's fullscreen mode (0 while there is no
  // window, the shared state's default).
  tazzle::COptionsGame::SetFullscreenProvider(
      [] { return vemo::impl::CGlobalOpenGL::GetSingletonPtr()->myDeviceState.myFullscreenMode; });

  // The debug wireframe of the bodies goes over the finished frame.
  tazzle::SetWireframeSink([](const std::vector<vemo::CVector2<int>>& outline,
                              const vemo::CColor<unsigned char>& color) {
    vemo::impl::CGlobalOpenGL::CPolygon polygon;
    polygon.myPoints = outline;
    polygon.myRed = color.r;
    polygon.myGreen = color.g;
    polygon.myBlue = color.b;
    polygon.myAlpha = color.a;
    vemo::impl::CGlobalOpenGL::GetSingletonPtr()->myPolygonQueue.AddPolygon(polygon);
  });

  // Read after Qt has taken its own options out of the list.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  tazzle::StartGame();
  auto runner = std::make_unique<vemo::CApplicationRunner>(arguments);
  arguments.clear();

  runner->Run();
  const int exitCode = runner->ScriptFailed() ? 1 : 0;
  bool requestsEnded = true;
  if (vemo::CSingleton<tazzle::CWebApiData>::HasInstance())
    requestsEnded = tazzle::CWebApiData::GetSingletonPtr()->StopRequests(2000);
  tazzle::EndGame();
  runner.reset();
  if (requestsEnded) tazzle::ShutdownHttp();
  tazzle::SetUrlOpener(nullptr);
  tazzle::COptionsGame::SetFullscreenProvider(nullptr);
  tazzle::SetWireframeSink(nullptr);
  tazzle::SetOpenFileDialog(nullptr);
  return exitCode;
}
