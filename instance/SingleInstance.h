#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <map>

class QSocketNotifier;

// One copy of the program per user: the first start holds a lock file in
// XDG_RUNTIME_DIR and listens on a local socket beside it; a later start finds
// the lock taken and asks that copy to show its window instead of opening the
// keyboard and the files a second time. A lock whose holder cannot be shown
// to run (a crashed copy, a killed korvanctl, another boot) is taken over at
// once. The socket is a plain Unix one: Qt Network would cost a program that
// waits in the tray a megabyte of libraries for this one line.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &directory = defaultDirectory(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultDirectory();
    QString lockPath() const;
    QString socketPath() const;

    // True when this process is the one copy; it then answers later starts.
    // Waits up to waitMs for a holder that runs.
    bool claim(int waitMs = 0);
    // The program that holds the lock ("korvan-config", "korvanctl") and its
    // pid; empty when it cannot be told.
    QString holder(qint64 *pid = nullptr) const;
    // In a later start: asks the running copy to show its window. False when
    // it does not answer within timeoutMs.
    bool activateRunning(int timeoutMs = 5000);

signals:
    void activationRequested();

private:
    void accept();
    void readFrom(int client);
    void drop(int client);

    QString directory;
    QLockFile lock;
    int listener = -1;
    QSocketNotifier *listening = nullptr;
    // What each connected later start has sent so far.
    struct Client {
        QSocketNotifier *notifier;
        QByteArray received;
    };
    std::map<int, Client> clients;
};
