// Ending with the desktop session. What a logout sends (SIGTERM, or the session manager's
// request to save), a closed terminal (SIGHUP) and Ctrl+C (SIGINT) all reach the main window as
// WM_ENDSESSION, as the end of a session does on the platform the program was made for: the
// window saves what it shows and ends. Nobody is there to answer a question by then, so message
// boxes take their default button from that moment on.
//
// A signal handler may do almost nothing safely: it only writes the signal's number into a
// pipe, and the event loop reads it from there like any other input.
#include "Glue.h"

#include "../Dialog.h"
#include "../core/Seams.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    (void)!::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void EndSession()
{
    if (AfxIsSessionEnding())
        return;
    AfxSetSessionEnding(true);
    CWinApp* app = AfxGetApp();
    if (CWnd* main = app ? app->m_pMainWnd : nullptr; main && main->m_hWnd)
        main->SendMessage(WM_ENDSESSION, TRUE, 0);
    // Leaves every loop, a message box's or the About box's included, so the program ends
    // even where the main window's own loop is not the one running.
    QCoreApplication::exit(0);
}

} // namespace

void AfxEndWithTheSession(QObject& app)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char drained[16];
        while (::read(g_signalPipe[0], drained, sizeof drained) > 0) {
        }
        EndSession();
    });
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
#ifndef QT_NO_SESSIONMANAGER
    if (auto* gui = qobject_cast<QGuiApplication*>(&app))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, [](QSessionManager&) { EndSession(); });
#endif
}
