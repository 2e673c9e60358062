#pragma once

#include "DevInfo.h"
#include "DeviceTable.h"
#include "LinkClaim.h"
#include "Protocol.h"
#include "ReportListener.h"
#include "TaskCounter.h"

#include <QElapsedTimer>
#include <QThread>
#include <QVariantList>

#include <atomic>
#include <deque>
#include <functional>
#include <optional>

class Widget;

// The program's one link to the keyboard. Never started as a thread: a QObject
// whose slots run on the GUI thread; writing transfers and the report listener
// run on the global thread pool. The device table (DeviceTable) and the report
// listener (ReportListener) are classes of their own; this one holds the
// claim, the buffers and the transfers, and hands the rest to them.
class Hid_Thread : public QThread
{
    Q_OBJECT
public:
    explicit Hid_Thread(QObject *parent = nullptr);
    ~Hid_Thread() override;

    Widget *owner = nullptr;

    // Device table (rebuilt by a scan; the listener is stopped before the swap).
    void setDeviceList(const QList<DevInfo> &list);
    QList<DeviceEntry> deviceTable() const;   // snapshot
    uint currentDevice() const;

    // Claims the link: up to claimPolls() polls 8 ms apart, processing events
    // between them. 255 by design (about 2 s); tests shorten it.
    bool waitReady();
    int claimPolls() const { return readyPolls; }
    void setClaimPolls(int polls) { readyPolls = polls; }

    bool sendReport(int n);
    bool queryReport(int n);
    hid_device *openCmd(int index);
    hid_device *openInput(int index);
    void closeCmd();
    void closeInput();
    void listenReports(uint did);
    void stopListener();
    // A listener task is still on the pool (it may have stopped itself; then
    // this turns false once it has fully ended).
    bool listenerRunning() const { return listener.running(); }

    // Blocks until every writing transfer handed to the pool has ended
    // (shutdown, tests and benchmarks; the GUI never needs it).
    void finishTransfer();

    // Called on the listener's pool thread with the seven lighting values of a
    // notification report. The owner queues it to the GUI thread.
    using LightingSink = ReportListener::LightingSink;
    void setLightingSink(LightingSink sink);

    // Called, from any thread, when an interface of a keyboard that the table
    // lists could not be opened: the owner schedules a rescan, so a brief
    // failure does not leave the link dead until the next device event.
    using RescanSink = DeviceTable::RescanSink;
    void setRescanSink(RescanSink sink);

    // Longest wait for one input report of a query's data phase, and for the
    // whole query (claim, feature exchange and data phase) before it counts as
    // failed. The GUI thread waits no longer than that: the transfer runs on
    // the pool, and after a time-out the link fails at once (stalled()) until
    // that transfer ends with an answer or a scan rebuilds the table.
    static constexpr int kReadTimeoutMs = 1000;
    static constexpr int kQueryBudgetMs = 2000;
    // The transfer's own budget ends first; this thread gives up only on a
    // transfer stuck in a single hidapi call. Both stay within 2.5 s.
    static constexpr int kQueryGraceMs = 300;
    bool stalled() const { return stalledLink.load(); }

    // Running counts of commands that did not reach the keyboard, for callers
    // that must say whether an operation worked (the command line): compare
    // before and after, once transfersIdle(). busyFailures() counts those
    // that never got the link.
    quint64 failedTransfers() const { return failedCount.load(); }
    quint64 busyFailures() const { return busyCount.load(); }
    // No writing transfer is on the pool.
    bool transfersIdle() const { return writeTasks.isIdle(); }
    // An operation is waiting for the link and processing events: a request
    // that arrives now would land in its middle (GUI thread only).
    bool inWait() const { return waiting; }
    // No operation is open and no transfer is on the pool: what was issued
    // has ended, and the failure counters tell how.
    bool settled() const { return operationDepth == 0 && !waiting && transfersIdle(); }

signals:
    // The link has settled() after commands: emitted from the event loop
    // once the last transfer ends, so nobody polls for it.
    void transfersEnded();

public:

    // The commands of one operation (82H then 02H, 0CH then 0DH, the four 12H,
    // ...) reach the keyboard back to back. While the link waits it processes
    // events except user input (timers and animations run, clicks wait); a
    // writing command issued from those events runs once the outermost
    // operation has ended, in order, and a reading one fails like a busy link.
    // Every command is an operation of its own; the bridge opens one around
    // each sequence. An operation stops at its first failed command: the
    // commands after it are not sent and count as failed. GUI thread only.
    class Operation
    {
    public:
        explicit Operation(Hid_Thread *link);
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        Hid_Thread *link;
    };

    // Within its scope a command goes out even after a failed one of its
    // operation: the switch that puts the keyboard back on its profile.
    class Regardless
    {
    public:
        explicit Regardless(Hid_Thread *l) : link(l), outer(l && l->regardless)
        {
            if (link)
                link->regardless = true;
        }
        ~Regardless()
        {
            if (link)
                link->regardless = outer;
        }
        Regardless(const Regardless &) = delete;
        Regardless &operator=(const Regardless &) = delete;

    private:
        Hid_Thread *link;
        bool outer;
    };

public slots:
    void swichCurDevice(uint did);

    void hid_02H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3);
    void hid_04H_SetButtonSensitivity(uchar sens1);
    void hid_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                            uchar color, uchar bl0, uchar bl1);
    void hid_09H_StopMacroSending();
    void hid_0CH_SetKeyMatrix_1(uchar *src128);
    void hid_0DH_SetKeyMatrix_2(uchar *src128);
    void hid_0FH_SetISPBootLoader();
    void hid_10H_SetMacroKey(uchar macroId, uchar *src128);
    void hid_12H_SetUserPicture(uchar index, uchar colorIndex, uchar *src128);
    void hid_13H_SetRecoveryData();
    void hid_21H_SetCurrentProfile(uchar profileId);
    void hid_30H_SetSevenColor(uchar *src64);
    void hid_80H_GetFWVersion(ushort &version, uchar &mode_UsUk);
    void hid_82H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3);
    void hid_84H_GetButtonSensitivity(uchar &sens1);
    bool hid_88H_GetLEDType(uchar &type, uchar &brightness, uchar &speed, uchar &direction,
                            uchar &color, uchar &bl0, uchar &bl1);
    void hid_8CH_GetKeyMatrix_1(uchar *src128);
    void hid_8DH_GetKeyMatrix_2(uchar *src128);
    void hid_90H_GetMacroKey(uchar macroId, uchar *src128);
    void hid_92H_GetUserPicture(uchar index, uchar colorIndex, uchar *src128);
    // False when the keyboard did not answer (profileId is then 0 by design,
    // which callers must not take for the keyboard's profile).
    bool hid_A1H_GetCurrentProfile(uchar &profileId);
    bool hid_B0H_GetSevenColor(uchar *src64);
    void hid_1CH_SetKeyMatrix_1(uchar *src128);
    void hid_1DH_SetKeyMatrix_2(uchar *src128);

private:
    int reportLengthOf(int index) const { return devices.reportLength(index); }

    // Every writing command: claim (or log "cmd Failed <code>"), copy the
    // request and block, hand sendReport to the pool, pause.
    void startWrite(const proto::Frame &req, const uchar *block, uchar code);
    // Every reading command: claim (or log "cmd Failed" and give nothing),
    // send req with the reply pre-filled from prefill, read n bytes into the
    // caller's block. Only what arrived replaces the pre-filled bytes.
    struct Answer {
        bool ok = false;
        proto::Frame reply{};
    };
    std::optional<Answer> query(const proto::Frame &req, const proto::Frame &prefill,
                                uchar *block = nullptr, int n = 0);
    hid_device *openForTransfer(int index);
    // Processes events (no user input) until done() or the deadline (ms of
    // the clock); true when done() came first.
    template<typename Done>
    bool waitProcessing(Done done, const QElapsedTimer &clock, qint64 deadlineMs);
    // One poll interval of a wait for the link's claim, processing events.
    void pauseForClaim();
    void runDeferred();
    // A command of operation `generation` failed (any thread).
    void countFailure(quint64 generation);
    // A command of the open operation has failed (GUI thread).
    bool operationFailed() const;
    void announceIfIdle();
    void noteError(hid_device *handle);
    void logFailure(bool ok);
    bool readPhase(int index, int n);
    bool writePhase(int index, int n);

    DeviceTable devices;
    std::atomic<uint> current{0};
    hid_device *cmdHandle = nullptr;
    LinkClaim ready;
    // Owns the input interface's handle while it runs.
    ReportListener listener{devices};
    // The writing and reading transfers on the pool, waited for by
    // finishTransfer().
    TaskCounter writeTasks;
    int readyPolls = 255;
    // Operations (GUI thread only).
    int operationDepth = 0;
    bool waiting = false;          // inside a wait's event processing
    bool draining = false;
    std::deque<std::function<void()>> deferred;
    quint64 operationGeneration = 0;   // counts outermost operations
    bool regardless = false;
    quint64 transferGeneration = 0;    // the operation of the transfer holding the claim
    std::atomic<quint64> failedGeneration{0};
    std::atomic<bool> stalledLink{false};
    std::atomic<quint64> failedCount{0};
    std::atomic<quint64> busyCount{0};
    // Why the transfer in progress failed (the pool task that holds the claim).
    QString transferError;
    uchar request[9] = {};
    uchar reply[9] = {};
    uchar data[512] = {};
};
