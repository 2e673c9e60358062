#include "EvdevInputSource.h"

#include "InputSourceStatus.h"
#include "KeyTranslation.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <libudev.h>
#include <linux/input.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLeftAlt = KEY_LEFTALT;
constexpr int kRightAlt = KEY_RIGHTALT;

bool parseHexId(const char *text, quint16 *out)
{
    if (!text)
        return false;
    bool ok = false;
    const uint value = QByteArray(text).trimmed().toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return false;
    *out = quint16(value);
    return true;
}

// Reads of 64 events each per wake-up of a node: a typist's burst in one
// turn, a flood spread over many.
constexpr int kBatchesPerTurn = 2;

// X button numbers, which mouseMessageForButton() takes.
int xButtonForEvdev(int code)
{
    switch (code) {
    case BTN_LEFT:
        return 1;
    case BTN_MIDDLE:
        return 2;
    case BTN_RIGHT:
        return 3;
    default:
        return 0;
    }
}

class EvdevInputSource final : public InputSource
{
public:
    explicit EvdevInputSource(QList<UsbId> ids) : m_ids(std::move(ids)) {}
    ~EvdevInputSource() override { stop(); }

    bool start(InputSink &sink) override;
    void stop() override;
    bool isActive() const override { return m_udev != nullptr; }

private:
    struct Node
    {
        QString path;
        int fd = -1;
        QSocketNotifier *notifier = nullptr;
        QByteArray partial; // bytes of an event not complete yet
    };

    void rescan();
    void openNode(const QString &path);
    void closeNode(std::size_t index);
    void readNode(const QString &path);
    // False when the source was stopped or restarted by a sink call.
    bool handle(const input_event &event);
    void publish();
    void dropNotifier(QSocketNotifier *notifier);

    QList<UsbId> m_ids;
    InputSink *m_sink = nullptr;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_monitorNotifier = nullptr;
    std::vector<Node> m_nodes;
    QString m_openError; // the last node that could not be opened, and why
    bool m_found = false; // the last scan listed nodes
    KeyEventTranslator m_translator;
    int m_dispatching = 0;
    std::shared_ptr<bool> m_alive;
};

void EvdevInputSource::dropNotifier(QSocketNotifier *notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    QObject::disconnect(notifier, nullptr, nullptr, nullptr);
    // Dropped from inside an activation: let the loop delete it.
    if (m_dispatching > 0)
        notifier->deleteLater();
    else
        delete notifier;
}

void EvdevInputSource::stop()
{
    if (m_alive)
        *m_alive = false;
    m_alive.reset();
    while (!m_nodes.empty())
        closeNode(m_nodes.size() - 1);
    dropNotifier(m_monitorNotifier);
    m_monitorNotifier = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
    m_sink = nullptr;
    m_found = false;
    m_openError.clear();
    m_translator = KeyEventTranslator();
}

bool EvdevInputSource::start(InputSink &sink)
{
    stop();
    // Started from inside a sink call: the activation under way belongs to
    // the notifier stop() let go of, not to any made from here on.
    m_dispatching = 0;
    InputSourceStatus status = currentInputSourceStatus();
    status.kind = InputSourceKind::Evdev;
    status.nodes.clear();
    status.error.clear();
    // Events are read by the event loop of this thread.
    if (!QAbstractEventDispatcher::instance()) {
        status.access = InputSourceStatus::Access::Failed;
        status.error = QStringLiteral("no event loop");
        setCurrentInputSourceStatus(status);
        return false;
    }
    m_udev = udev_new();
    if (!m_udev) {
        status.access = InputSourceStatus::Access::Failed;
        status.error = QStringLiteral("libudev: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        setCurrentInputSourceStatus(status);
        return false;
    }
    m_sink = &sink;
    m_alive = std::make_shared<bool>(true);

    // Nodes come and go with the keyboard. The "udev" group sees them once
    // the daemon has applied the rules (the seat's access among them).
    const char *group = QFileInfo::exists(QStringLiteral("/run/udev/control")) ? "udev" : "kernel";
    m_monitor = udev_monitor_new_from_netlink(m_udev, group);
    if (m_monitor
        && (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "input", nullptr) < 0
            || udev_monitor_enable_receiving(m_monitor) < 0)) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
    }
    if (m_monitor) {
        m_monitorNotifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read);
        const std::weak_ptr<bool> alive = m_alive;
        QObject::connect(m_monitorNotifier, &QSocketNotifier::activated, m_monitorNotifier,
                         [this, alive] {
                             if (const auto a = alive.lock(); !a || !*a)
                                 return;
                             bool any = false;
                             while (udev_device *d = udev_monitor_receive_device(m_monitor)) {
                                 udev_device_unref(d);
                                 any = true;
                             }
                             if (any) {
                                 ++m_dispatching;
                                 rescan();
                                 --m_dispatching;
                             }
                         });
    }
    rescan();
    return true;
}

void EvdevInputSource::rescan()
{
    const QStringList found = findKeyboardEventNodes(m_udev, m_ids);
    m_found = !found.isEmpty();
    for (std::size_t i = m_nodes.size(); i-- > 0;) {
        if (!found.contains(m_nodes[i].path))
            closeNode(i);
    }
    m_openError.clear();
    for (const QString &path : found) {
        const bool open = std::any_of(m_nodes.begin(), m_nodes.end(),
                                      [&](const Node &n) { return n.path == path; });
        if (!open)
            openNode(path);
    }
    publish();
}

void EvdevInputSource::openNode(const QString &path)
{
    // Read-only and never grabbed: the desktop keeps getting every key.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_openError = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // A fresh evdev client sees only what happens from now on; whatever is
    // queued already (from before this start) is not this capture's.
    input_event drop[64];
    while (::read(fd, drop, sizeof drop) > 0) {
    }
    // Alt held since before the start still marks keys as Alt-down. Not
    // every node answers (the ioctl is evdev's own).
    unsigned char keys[KEY_MAX / 8 + 1] = {};
    if (::ioctl(fd, EVIOCGKEY(sizeof keys), keys) >= 0) {
        for (int code : {kLeftAlt, kRightAlt}) {
            if ((keys[code / 8] >> (code % 8)) & 1)
                m_translator.setHeld(code, true);
        }
    }

    Node node;
    node.path = path;
    node.fd = fd;
    node.notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    const std::weak_ptr<bool> alive = m_alive;
    QObject::connect(node.notifier, &QSocketNotifier::activated, node.notifier, [this, alive, path] {
        if (const auto a = alive.lock(); a && *a)
            readNode(path);
    });
    m_nodes.push_back(std::move(node));
}

void EvdevInputSource::closeNode(std::size_t index)
{
    Node &node = m_nodes[index];
    dropNotifier(node.notifier);
    if (node.fd >= 0)
        ::close(node.fd);
    m_nodes.erase(m_nodes.begin() + std::ptrdiff_t(index));
}

void EvdevInputSource::readNode(const QString &path)
{
    const std::shared_ptr<bool> alive = m_alive;
    ++m_dispatching;
    struct Done
    {
        EvdevInputSource *self;
        std::shared_ptr<bool> alive;
        ~Done()
        {
            if (*alive)
                --self->m_dispatching;
        }
    } done{this, alive};

    // A node that floods gets a bounded share of each turn of the event loop;
    // the notifier fires again for the rest, after the window's own events.
    for (int batch = 0; batch < kBatchesPerTurn; ++batch) {
        auto it = std::find_if(m_nodes.begin(), m_nodes.end(),
                               [&](const Node &n) { return n.path == path; });
        if (it == m_nodes.end())
            return;
        char buffer[64 * sizeof(input_event)];
        const qsizetype have = it->partial.size();
        std::memcpy(buffer, it->partial.constData(), std::size_t(have));
        const ssize_t n = ::read(it->fd, buffer + have, sizeof buffer - std::size_t(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            // The node is gone (keyboard unplugged: ENODEV) or broken; the
            // next announcement of the keyboard opens it again.
            closeNode(std::size_t(it - m_nodes.begin()));
            publish();
            return;
        }
        const std::size_t total = std::size_t(have) + std::size_t(n);
        const std::size_t whole = total / sizeof(input_event);
        it->partial = QByteArray(buffer + whole * sizeof(input_event),
                                 qsizetype(total - whole * sizeof(input_event)));
        for (std::size_t i = 0; i < whole; ++i) {
            input_event event;
            std::memcpy(&event, buffer + i * sizeof(input_event), sizeof event);
            if (!handle(event) || !*alive)
                return; // a callback removed or reinstalled the hooks
        }
    }
}

bool EvdevInputSource::handle(const input_event &event)
{
    if (event.type != EV_KEY || event.value < 0 || event.value > 2)
        return true;
    // 2 is auto-repeat, a key-down again as Windows reports it.
    const bool pressed = event.value != 0;
    if (const int button = xButtonForEvdev(event.code)) {
        const quint32 message = mouseMessageForButton(button, pressed);
        // The nodes carry no position: the pointer is where it is now (as
        // far as the window system tells; a plain core application has none).
        const QPoint at = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                              ? QCursor::pos()
                              : QPoint();
        m_sink->mouseProc(HookMsg::HcAction, message, at.x(), at.y());
    } else if (const std::optional<WinKeyEvent> key = m_translator.translate(event.code, pressed)) {
        m_sink->keyboardProc(HookMsg::HcAction, key->message, key->scanCode, key->flags);
    }
    return m_alive && *m_alive;
}

void EvdevInputSource::publish()
{
    InputSourceStatus status = currentInputSourceStatus();
    status.kind = InputSourceKind::Evdev;
    status.nodes.clear();
    for (const Node &n : m_nodes)
        status.nodes << n.path;
    status.error.clear();
    if (!m_openError.isEmpty()) {
        // One node that cannot be read is worth the user's attention even
        // when another one can.
        status.access = InputSourceStatus::Access::NotAccessible;
        status.error = m_openError;
    } else if (!m_nodes.empty()) {
        status.access = InputSourceStatus::Access::Reading;
    } else {
        status.access = InputSourceStatus::Access::NoNodes;
    }
    setCurrentInputSourceStatus(status);
}

} // namespace

QStringList findKeyboardEventNodes(udev *context, const QList<UsbId> &ids)
{
    QStringList nodes;
    if (!context || ids.isEmpty())
        return nodes;
    udev_enumerate *enumerate = udev_enumerate_new(context);
    if (!enumerate)
        return nodes;
    udev_enumerate_add_match_subsystem(enumerate, "input");
    udev_enumerate_scan_devices(enumerate);
    for (udev_list_entry *entry = udev_enumerate_get_list_entry(enumerate); entry;
         entry = udev_list_entry_get_next(entry)) {
        udev_device *device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!device)
            continue;
        const char *sysname = udev_device_get_sysname(device);
        const char *devnode = udev_device_get_devnode(device);
        // Only event nodes; the parent is borrowed from the device.
        udev_device *usb = (sysname && devnode && std::strncmp(sysname, "event", 5) == 0)
                               ? udev_device_get_parent_with_subsystem_devtype(device, "usb",
                                                                               "usb_device")
                               : nullptr;
        quint16 vendor = 0;
        quint16 product = 0;
        if (usb && parseHexId(udev_device_get_sysattr_value(usb, "idVendor"), &vendor)
            && parseHexId(udev_device_get_sysattr_value(usb, "idProduct"), &product)) {
            const bool ours = std::any_of(ids.begin(), ids.end(), [&](const UsbId &id) {
                return id.vendor == vendor && id.product == product;
            });
            if (ours)
                nodes << QFile::decodeName(devnode);
        }
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    return nodes;
}

std::unique_ptr<InputSource> createEvdevInputSource(const QList<UsbId> &ids)
{
    return std::make_unique<EvdevInputSource>(ids);
}
