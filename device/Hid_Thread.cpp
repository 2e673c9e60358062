#include "Hid_Thread.h"

#include "PoolTask.h"

#include <hidapi.h>

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace {
constexpr int kReadyPollMs = 8;

// A command byte as the log lines show it: "0C", "88".
QString codeText(uchar code)
{
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

Hid_Thread::Hid_Thread(QObject *parent)
    : QThread(parent)
{
    // Opens happen on the GUI thread and on pool threads; initialise the
    // library once up front rather than racing on the first open.
    hid_init();
    writeTasks.setIdleCallback([this] { announceIfIdle(); });
}

Hid_Thread::~Hid_Thread()
{
    // A pool task still running would use this object after it is gone.
    stopListener();
    finishTransfer();
    writeTasks.setIdleCallback(nullptr);
}

// ---------------------------------------------------------------------------
// Device table and handles

void Hid_Thread::setDeviceList(const QList<DevInfo> &list)
{
    devices.rebuild(list);
    // A scan found the keyboard (or not) afresh: queries may try again.
    stalledLink.store(false);
}

QList<DeviceEntry> Hid_Thread::deviceTable() const
{
    return devices.rows();
}

uint Hid_Thread::currentDevice() const
{
    return current.load();
}

void Hid_Thread::setRescanSink(RescanSink sink)
{
    devices.setRescanSink(std::move(sink));
}

hid_device *Hid_Thread::openCmd(int index)
{
    return devices.open(index, DeviceTable::Interface::Command, cmdHandle);
}

hid_device *Hid_Thread::openInput(int index)
{
    return listener.open(index);
}

void Hid_Thread::closeCmd()
{
    DeviceTable::close(cmdHandle);
}

void Hid_Thread::closeInput()
{
    listener.close();
}

// ---------------------------------------------------------------------------
// Claim and transfers

bool Hid_Thread::waitReady()
{
    for (int i = 0; i < readyPolls; ++i) {
        if (ready.tryClaim())
            return true;
        pauseForClaim();
    }
    return false;
}

void Hid_Thread::pauseForClaim()
{
    ready.pause(kReadyPollMs);
    // Timers and animations go on; clicks and keys wait for the link, and
    // commands issued meanwhile are deferred (Operation).
    const bool outer = waiting;
    waiting = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    waiting = outer;
}

void Hid_Thread::noteError(hid_device *handle)
{
    const wchar_t *text = hid_error(handle);
    transferError = text ? QString::fromWCharArray(text) : QStringLiteral("unknown error");
}

// One line per failed transfer: the command and why. A keyboard that is not
// there (empty path) is not a failure worth a line.
void Hid_Thread::logFailure(bool ok)
{
    if (!ok && !transferError.isEmpty())
        qDebug().noquote() << QStringLiteral("transfer %1 failed: %2").arg(codeText(request[1]), transferError);
    transferError.clear();
}

Hid_Thread::Operation::Operation(Hid_Thread *l) : link(l)
{
    if (link && link->operationDepth++ == 0)
        ++link->operationGeneration;
}

Hid_Thread::Operation::~Operation()
{
    if (link && --link->operationDepth == 0) {
        link->runDeferred();
        link->announceIfIdle();
    }
}

void Hid_Thread::countFailure(quint64 generation)
{
    ++failedCount;
    failedGeneration.store(generation);
}

bool Hid_Thread::operationFailed() const
{
    return !regardless && failedGeneration.load() == operationGeneration;
}

void Hid_Thread::announceIfIdle()
{
    // Queued: the caller may be in the middle of its own bookkeeping.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (operationDepth == 0 && !waiting && writeTasks.isIdle())
                emit transfersEnded();
        },
        Qt::QueuedConnection);
}

void Hid_Thread::runDeferred()
{
    if (draining || waiting)
        return;
    if (deferred.empty())
        return;
    draining = true;
    {
        // What waited is one operation: a failure stops the rest of it.
        const Operation operation(this);
        while (!deferred.empty()) {
            const std::function<void()> command = std::move(deferred.front());
            deferred.pop_front();
            command();
        }
    }
    draining = false;
}

template<typename Done>
bool Hid_Thread::waitProcessing(Done done, const QElapsedTimer &clock, qint64 deadlineMs)
{
    const bool outer = waiting;
    waiting = true;
    bool finished = done(0);
    while (!finished && clock.elapsed() < deadlineMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        finished = done(int(qBound(qint64(0), deadlineMs - clock.elapsed(), qint64(kReadyPollMs))));
    }
    waiting = outer;
    return finished;
}

bool Hid_Thread::sendReport(int n)
{
    const bool ok = writePhase(int(current.load()), n);
    if (!ok)
        countFailure(transferGeneration);
    logFailure(ok);
    closeCmd();
    // Last touch of the buffers: the next command may claim them from here on.
    ready.release();
    return ok;
}

hid_device *Hid_Thread::openForTransfer(int index)
{
    // The first open is the designed presence test: a keyboard that is gone
    // fails it, which clears its path until the next scan. The second open
    // (closing the first) gives the handle the transfer starts on.
    if (!openCmd(index))
        return nullptr;
    return openCmd(index);
}

bool Hid_Thread::writePhase(int index, int n)
{
    hid_device *handle = openForTransfer(index);
    if (!handle)
        return false;
    if (hid_send_feature_report(handle, request, sizeof request) < 0) {
        noteError(handle);
        return false;
    }
    if (n <= 0)
        return true;

    const QList<QByteArray> reports =
        proto::outputReports(data, qMin(n, int(sizeof data)), reportLengthOf(index));
    if (reports.isEmpty())
        return false;
    for (const QByteArray &report : reports) {
        handle = openCmd(index);
        if (!handle)
            return false;
        if (hid_write(handle, reinterpret_cast<const uchar *>(report.constData()),
                      size_t(report.size())) < 0) {
            noteError(handle);
            return false;
        }
        QThread::msleep(proto::kWritePacingMs);
    }
    return true;
}

bool Hid_Thread::queryReport(int n)
{
    const bool ok = readPhase(int(current.load()), n);
    logFailure(ok);
    closeCmd();
    ready.release();
    return ok;
}

bool Hid_Thread::readPhase(int index, int n)
{
    QElapsedTimer clock;
    clock.start();

    // One handle for the whole exchange: hidraw queues input reports per open
    // handle, so reopening between the reply and the data reports could drop
    // a report the keyboard has already sent.
    hid_device *handle = openForTransfer(index);
    if (!handle)
        return false;
    if (hid_send_feature_report(handle, request, sizeof request) < 0) {
        noteError(handle);
        return false;
    }
    reply[0] = 0x00;
    if (hid_get_feature_report(handle, reply, sizeof reply) < 0) {
        noteError(handle);
        return false;
    }
    if (n <= 0)
        return true;

    n = qMin(n, int(sizeof data));
    const int reportLength = reportLengthOf(index);
    const int piece = proto::pieceSize(n, reportLength);
    if (!piece)
        return false;
    QByteArray buffer(reportLength + 1, '\0');
    for (int offset = 0; offset < n; offset += piece) {
        const qint64 left = kQueryBudgetMs - clock.elapsed();
        if (left <= 0) {
            transferError = QStringLiteral("no answer within %1 ms").arg(kQueryBudgetMs);
            return false;
        }
        buffer.fill('\0');
        const int got = hid_read_timeout(handle, reinterpret_cast<uchar *>(buffer.data()),
                                         size_t(buffer.size()),
                                         int(qMin<qint64>(kReadTimeoutMs, left)));
        const int take = qMin(piece, n - offset);
        // A time-out or a short report is a failed transfer, not a block of zeros.
        if (got < 0) {
            noteError(handle);
            return false;
        }
        if (got < take) {
            transferError = got == 0 ? QStringLiteral("no input report within %1 ms").arg(kReadTimeoutMs)
                                     : QStringLiteral("short input report (%1 of %2 bytes)").arg(got).arg(take);
            return false;
        }
        std::memcpy(data + offset, buffer.constData(), size_t(take));
    }
    return true;
}

void Hid_Thread::finishTransfer()
{
    writeTasks.waitIdle();
}

void Hid_Thread::startWrite(const proto::Frame &req, const uchar *block, uchar code)
{
    const proto::CommandInfo *info = proto::commandInfo(code);
    if (!info || (info->block > 0 && !block))
        return;
    if (waiting) {
        // Issued from the events an operation processes while it waits: it
        // would land in the middle of that operation, so it runs after it.
        const QByteArray copy(reinterpret_cast<const char *>(block), block ? info->block : 0);
        deferred.push_back([this, req, copy, code, always = regardless] {
            const Regardless scope(always ? this : nullptr);
            startWrite(req, reinterpret_cast<const uchar *>(copy.constData()), code);
        });
        return;
    }
    Operation operation(this);
    // An operation stops at its first failed command: the rest of a key
    // matrix or a picture after a lost half would leave the keyboard with
    // neither the old state nor the new one.
    if (operationFailed()) {
        countFailure(operationGeneration);
        qDebug().noquote() << QStringLiteral("transfer %1 not sent: an earlier command of its operation failed")
                                  .arg(codeText(code));
        return;
    }
    if (stalledLink.load() || !waitReady()) {
        countFailure(operationGeneration);
        if (!stalledLink.load())
            ++busyCount;
        qDebug().noquote() << proto::failLine(code);
        return;
    }
    // Claimed: the transfers before this one have ended and told how.
    if (operationFailed()) {
        ready.release();
        countFailure(operationGeneration);
        qDebug().noquote() << QStringLiteral("transfer %1 not sent: an earlier command of its operation failed")
                                  .arg(codeText(code));
        return;
    }
    transferGeneration = operationGeneration;
    std::memcpy(request, req.data(), sizeof request);
    if (info->block > 0)
        std::memcpy(data, block, size_t(info->block));
    const int n = info->block;
    // Nobody reads the result: a failed write is not reported.
    writeTasks.enter();
    runOnPool([this, n] {
        sendReport(n);
        writeTasks.leave();
    });
    if (info->pauseMs > 0)
        QThread::msleep(info->pauseMs);
}

std::optional<Hid_Thread::Answer> Hid_Thread::query(const proto::Frame &req,
                                                    const proto::Frame &prefill, uchar *block,
                                                    int n)
{
    QElapsedTimer clock;
    clock.start();
    // A read issued while another operation waits cannot wait for it: it
    // fails like a busy link rather than land in the middle.
    if (waiting) {
        countFailure(operationGeneration);
        ++busyCount;
        qDebug().noquote() << proto::failLine(req[1]);
        return std::nullopt;
    }
    Operation operation(this);
    Answer failed;
    failed.reply = prefill;
    if (stalledLink.load()) {
        countFailure(operationGeneration);
        // The keyboard has not answered the query that timed out: asking
        // again would only make the GUI thread wait out another budget.
        qDebug().noquote() << QStringLiteral("transfer %1 not sent: no answer since a query timed out")
                                  .arg(codeText(req[1]));
        return failed;
    }
    // The claim and the transfer share one budget.
    bool claimed = false;
    for (int polls = 0;; ++polls) {
        claimed = ready.tryClaim();
        if (claimed || polls + 1 >= readyPolls || clock.elapsed() >= kQueryBudgetMs)
            break;
        pauseForClaim();
    }
    if (!claimed) {
        countFailure(operationGeneration);
        ++busyCount;
        // One text for every reading command.
        qDebug().noquote() << proto::failLine(req[1]);
        return std::nullopt;
    }
    n = block ? qBound(0, n, int(sizeof data)) : 0;
    std::memcpy(request, req.data(), sizeof request);
    std::memcpy(reply, prefill.data(), sizeof reply);
    if (n > 0)
        std::memcpy(data, block, size_t(n));

    // The transfer runs on the pool; this thread waits for it within the
    // budget. Past it the transfer keeps the claim until it ends.
    struct Shared {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        bool ok = false;
    };
    const auto shared = std::make_shared<Shared>();
    writeTasks.enter();
    runOnPool([this, n, shared] {
        // queryReport releases the claim; the answer is copied out first.
        const bool ok = readPhase(int(current.load()), n);
        logFailure(ok);
        closeCmd();
        bool abandoned = false;
        {
            std::lock_guard<std::mutex> g(shared->lock);
            shared->done = true;
            shared->ok = ok;
            abandoned = stalledLink.load();
        }
        shared->ended.notify_all();
        // A late answer is an answer: the link works again.
        if (abandoned && ok)
            stalledLink.store(false);
        ready.release();
        writeTasks.leave();
    });
    const bool ended = waitProcessing(
        [&shared](int ms) {
            std::unique_lock<std::mutex> g(shared->lock);
            if (!shared->done && ms > 0)
                shared->ended.wait_for(g, std::chrono::milliseconds(ms));
            return shared->done;
        },
        clock, kQueryBudgetMs + kQueryGraceMs);
    if (!ended) {
        {
            std::lock_guard<std::mutex> g(shared->lock);
            if (!shared->done)
                stalledLink.store(true);
        }
        if (stalledLink.load()) {
            countFailure(operationGeneration);
            ++busyCount;
            qDebug().noquote() << QStringLiteral("transfer %1 failed: no answer within %2 ms")
                                      .arg(codeText(req[1]))
                                      .arg(kQueryBudgetMs + kQueryGraceMs);
            return failed;
        }
    }
    // The task is done: its writes to the buffers came before its notice.
    Answer answer;
    {
        std::lock_guard<std::mutex> g(shared->lock);
        answer.ok = shared->ok;
    }
    if (!answer.ok)
        countFailure(operationGeneration);
    std::memcpy(answer.reply.data(), reply, sizeof reply);
    // Only the reports that arrived replace the caller's bytes.
    if (n > 0)
        std::memcpy(block, data, size_t(n));
    return answer;
}

// ---------------------------------------------------------------------------
// Listener

void Hid_Thread::swichCurDevice(uint did)
{
    current.store(did);
    listener.start(did);
}

void Hid_Thread::stopListener()
{
    listener.stop();
}

void Hid_Thread::listenReports(uint did)
{
    listener.listen(did);
}

void Hid_Thread::setLightingSink(LightingSink sink)
{
    listener.setLightingSink(std::move(sink));
}

// ---------------------------------------------------------------------------
// Writing commands

void Hid_Thread::hid_02H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3)
{
    startWrite(proto::standardFrame(0x02, byte1, byte2, byte3), nullptr, 0x02);
}

void Hid_Thread::hid_04H_SetButtonSensitivity(uchar sens1)
{
    startWrite(proto::standardFrame(0x04, sens1), nullptr, 0x04);
}

void Hid_Thread::hid_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                                    uchar color, uchar bl0, uchar bl1)
{
    startWrite(proto::wideFrame(0x08, {type, brightness, speed, direction, color, bl0, bl1}),
               nullptr, 0x08);
}

void Hid_Thread::hid_09H_StopMacroSending()
{
    startWrite(proto::stopMacroRequest(), nullptr, 0x09);
}

void Hid_Thread::hid_0CH_SetKeyMatrix_1(uchar *src128)
{
    startWrite(proto::standardFrame(0x0C), src128, 0x0C);
}

void Hid_Thread::hid_0DH_SetKeyMatrix_2(uchar *src128)
{
    startWrite(proto::standardFrame(0x0D), src128, 0x0D);
}

void Hid_Thread::hid_0FH_SetISPBootLoader()
{
    startWrite(proto::ispRequest(), nullptr, 0x0F);
}

void Hid_Thread::hid_10H_SetMacroKey(uchar macroId, uchar *src128)
{
    startWrite(proto::standardFrame(0x10, 0x00, macroId), src128, 0x10);
}

void Hid_Thread::hid_12H_SetUserPicture(uchar index, uchar colorIndex, uchar *src128)
{
    startWrite(proto::standardFrame(0x12, 0x00, index, colorIndex), src128, 0x12);
}

void Hid_Thread::hid_13H_SetRecoveryData()
{
    startWrite(proto::recoveryRequest(), nullptr, 0x13);
}

void Hid_Thread::hid_21H_SetCurrentProfile(uchar profileId)
{
    startWrite(proto::standardFrame(0x21, profileId), nullptr, 0x21);
}

void Hid_Thread::hid_30H_SetSevenColor(uchar *src64)
{
    startWrite(proto::standardFrame(0x30), src64, 0x30);
}

void Hid_Thread::hid_1CH_SetKeyMatrix_1(uchar *src128)
{
    startWrite(proto::standardFrame(0x1C), src128, 0x1C);
}

void Hid_Thread::hid_1DH_SetKeyMatrix_2(uchar *src128)
{
    startWrite(proto::standardFrame(0x1D), src128, 0x1D);
}

// ---------------------------------------------------------------------------
// Reading commands

void Hid_Thread::hid_80H_GetFWVersion(ushort &version, uchar &mode_UsUk)
{
    const proto::Frame req = proto::standardFrame(0x80);
    // The only reading command that keeps its outputs when the transfer fails.
    if (const auto answer = query(req, req); answer && answer->ok) {
        const proto::Firmware fw = proto::decodeFirmware(answer->reply);
        version = fw.version;
        mode_UsUk = fw.mode;
    }
}

void Hid_Thread::hid_82H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3)
{
    if (const auto answer = query(proto::standardFrame(0x82),
                                  proto::standardFrame(0x82, byte1, byte2, byte3))) {
        byte1 = answer->reply[2];
        byte2 = answer->reply[3];
        byte3 = answer->reply[4];
    }
}

void Hid_Thread::hid_84H_GetButtonSensitivity(uchar &sens1)
{
    if (const auto answer = query(proto::standardFrame(0x84), proto::standardFrame(0x84, sens1)))
        sens1 = answer->reply[2];
}

bool Hid_Thread::hid_88H_GetLEDType(uchar &type, uchar &brightness, uchar &speed,
                                    uchar &direction, uchar &color, uchar &bl0, uchar &bl1)
{
    const auto answer =
        query(proto::standardFrame(0x88),
              proto::wideFrame(0x88, {type, brightness, speed, direction, color, bl0, bl1}));
    if (!answer)
        return false;
    type = answer->reply[2];
    brightness = answer->reply[3];
    speed = answer->reply[4];
    direction = answer->reply[5];
    color = answer->reply[6];
    bl0 = answer->reply[7];
    bl1 = answer->reply[8];
    return answer->ok;
}

void Hid_Thread::hid_8CH_GetKeyMatrix_1(uchar *src128)
{
    if (src128)
        query(proto::standardFrame(0x8C), proto::standardFrame(0x8C), src128, 128);
}

void Hid_Thread::hid_8DH_GetKeyMatrix_2(uchar *src128)
{
    if (src128)
        query(proto::standardFrame(0x8D), proto::standardFrame(0x8D), src128, 128);
}

void Hid_Thread::hid_90H_GetMacroKey(uchar macroId, uchar *src128)
{
    const proto::Frame req = proto::standardFrame(0x90, 0x00, macroId);
    if (src128)
        query(req, req, src128, 128);
}

void Hid_Thread::hid_92H_GetUserPicture(uchar index, uchar colorIndex, uchar *src128)
{
    const proto::Frame req = proto::standardFrame(0x92, 0x00, index, colorIndex);
    if (src128)
        query(req, req, src128, 128);
}

bool Hid_Thread::hid_A1H_GetCurrentProfile(uchar &profileId)
{
    const proto::Frame req = proto::standardFrame(0xA1);
    // Byte 2 of the pre-fill is 0: a failed transfer yields profile 0.
    const auto answer = query(req, req);
    if (answer)
        profileId = answer->reply[2];
    return answer && answer->ok;
}

bool Hid_Thread::hid_B0H_GetSevenColor(uchar *src64)
{
    if (!src64)
        return false;
    const proto::Frame req = proto::standardFrame(0xB0);
    const auto answer = query(req, req, src64, 64);
    return answer && answer->ok;
}
