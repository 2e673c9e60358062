// hidapi's C interface, answered by the simulated keyboard. Linked in place of
// hidapi-hidraw, or preloaded in front of it.

#include "device.h"

#include <hidapi.h>

using ksim::detail::Device;

namespace ksim::detail {
// hid_free_enumeration hands every list it receives to this function.
void freeEnumeration(hid_device_info *d);
}

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    // The first call creates the singleton. Every later hidapi call also reaches the device
    // through Device::get(), so calling hid_init first is not required.
    Device::get();
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    // The keyboard outlives the library's users; nothing to release.
    return 0;
}

struct hid_device_info HID_API_EXPORT *HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                  unsigned short product_id)
{
    // Both interfaces, kCommandPath and kNotifyPath, come back from this one device.
    return Device::get().enumerate(vendor_id, product_id);
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info *devs)
{
    ksim::detail::freeEnumeration(devs);
}

HID_API_EXPORT hid_device *HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t *serial_number)
{
    return Device::get().open(vendor_id, product_id, serial_number);
}

HID_API_EXPORT hid_device *HID_API_CALL hid_open_path(const char *path)
{
    return Device::get().open(path);
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device *dev, const unsigned char *data, size_t length)
{
    return Device::get().write(dev, data, length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device *dev, unsigned char *data, size_t length,
                                                 int milliseconds)
{
    // handleMode is false here, so the timeout given is used as it is, whatever
    // hid_set_nonblocking chose.
    return Device::get().read(dev, data, length, milliseconds, false);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device *dev, unsigned char *data, size_t length)
{
    // -1 with handleMode true lets the handle's nonblocking setting decide whether the read waits.
    return Device::get().read(dev, data, length, -1, true);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device *dev, int nonblock)
{
    return Device::get().setNonblocking(dev, nonblock);
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device *dev, const unsigned char *data,
                                                        size_t length)
{
    return Device::get().sendFeature(dev, data, length);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device *dev, unsigned char *data,
                                                       size_t length)
{
    return Device::get().getFeature(dev, data, length);
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report(hid_device *dev, unsigned char *data,
                                                     size_t length)
{
    return Device::get().getInputReport(dev, data, length);
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device *dev)
{
    // A null handle is ignored here, so Device::close never receives one.
    if (dev)
        Device::get().close(dev);
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    return Device::get().string(dev, Device::Text::Manufacturer, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    return Device::get().string(dev, Device::Text::Product, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    return Device::get().string(dev, Device::Text::Serial, string, maxlen);
}

struct hid_device_info HID_API_EXPORT *HID_API_CALL hid_get_device_info(hid_device *dev)
{
    return Device::get().deviceInfo(dev);
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device *dev, int, wchar_t *, size_t)
{
    // The index and output buffer are ignored; the result comes from the device alone.
    return Device::get().indexedString(dev);
}

HID_API_EXPORT const wchar_t *HID_API_CALL hid_error(hid_device *dev)
{
    return Device::get().error(dev);
}

HID_API_EXPORT const struct hid_api_version *HID_API_CALL hid_version(void)
{
    // The version numbers are those of the hidapi header compiled in.
    static const hid_api_version v{HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR,
                                   HID_API_VERSION_PATCH};
    return &v;
}

HID_API_EXPORT const char *HID_API_CALL hid_version_str(void)
{
    return HID_API_VERSION_STR;
}

} // extern "C"
