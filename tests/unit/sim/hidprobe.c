/* A plain hidapi client, linked against hidapi-hidraw and run with the
 * simulator preloaded. Like the program, it opens the command interface
 * afresh for every call and closes it after.
 *
 *   hidprobe enumerate
 *   hidprobe set-led B0..B6
 *   hidprobe get-led
 *   hidprobe set-block CMD P3 P4 FIRST     block byte i = FIRST + i
 *   hidprobe get-block CMD P3 P4
 *   hidprobe wait-notify MS                prints "waiting", then the report
 *
 * Exit code 0 on success, 1 when a hidapi call fails, 2 on bad arguments. */

#include <hidapi.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define VID 0x04d9
#define PID 0xa1cd

/* Filled by find(). Static storage starts zeroed, so an empty first character means no matching
   interface was seen. */
static char cmdPath[256];
static char notifyPath[256];

/* Spaces the output reports of a block write 8 ms apart. The return value of nanosleep is ignored,
   so an interrupted sleep just ends early. */
static void pause8ms(void)
{
    struct timespec ts = {0, 8 * 1000 * 1000};
    nanosleep(&ts, NULL);
}

/* Looks only at devices with the fixed vendor and product ids. For each usage page it keeps the
   path of the last entry whose usage is 1. It returns nonzero only when both paths were found. The
   paths are copied out before hid_free_enumeration, because d->path points into the list being
   freed. */
static int find(void)
{
    struct hid_device_info *all = hid_enumerate(VID, PID), *d;
    for (d = all; d; d = d->next) {
        if (d->usage_page == 0xff01 && d->usage == 1)
            snprintf(cmdPath, sizeof cmdPath, "%s", d->path);
        if (d->usage_page == 0xff02 && d->usage == 1)
            snprintf(notifyPath, sizeof notifyPath, "%s", d->path);
    }
    hid_free_enumeration(all);
    return cmdPath[0] && notifyPath[0];
}

/* Needs find() to have succeeded, since it opens whatever path is stored, and an empty path fails.
   The handle is put in blocking mode, as the in-process Host helper does. */
static hid_device *openCmd(void)
{
    hid_device *h = hid_open_path(cmdPath);
    if (h)
        hid_set_nonblocking(h, 0);
    return h;
}

static void printHex(const char *label, const unsigned char *p, int n)
{
    int i;
    printf("%s", label);
    for (i = 0; i < n; ++i)
        printf(" %02X", p[i]);
    printf("\n");
}

/* req[0] is the report id, 0. A failed open or any negative hidapi result becomes -1; otherwise 0
   is returned and the byte count is dropped. */
static int sendFeature(const unsigned char req[9])
{
    hid_device *h = openCmd();
    int r;
    if (!h)
        return -1;
    r = hid_send_feature_report(h, req, 9);
    hid_close(h);
    return r < 0 ? -1 : 0;
}

/* The reply is zeroed first, so bytes the device leaves unfilled read as zero when printed. */
static int getFeature(unsigned char reply[9])
{
    hid_device *h = openCmd();
    int r;
    if (!h)
        return -1;
    memset(reply, 0, 9);
    r = hid_get_feature_report(h, reply, 9);
    hid_close(h);
    return r < 0 ? -1 : 0;
}

/* Gives the size of the data phase for commands that have one; 0 means none, and set-block and
   get-block reject that. Each reading command is its writing command plus 0x80, e.g. 0x0C and 0x8C
   both give 128. */
static int blockSize(int cmd)
{
    switch (cmd) {
    case 0x30: case 0xB0: return 64;
    case 0x0C: case 0x0D: case 0x10: case 0x12: case 0x1C: case 0x1D:
    case 0x8C: case 0x8D: case 0x90: case 0x92: return 128;
    default: return 0;
    }
}

/* Base 0 accepts decimal, 0x-prefixed hex or 0-prefixed octal. Empty text, trailing characters and
   values outside 0..255 fail, e.g. "0x1FF" parses to 511 and is rejected. */
static int byteArg(const char *s, int *out)
{
    char *end;
    long v = strtol(s, &end, 0);
    if (*s == '\0' || *end != '\0' || v < 0 || v > 255)
        return 0;
    *out = (int)v;
    return 1;
}

int main(int argc, char **argv)
{
    int v[8], i;
    /* Request template: report id, command byte, three parameter bytes, then fixed bytes at 6 and
       7, matching request() in the unit test. */
    unsigned char req[9] = {0, 0, 0, 0, 0, 0, 0x55, 0xAA, 0};
    unsigned char reply[9];
    const char *what = argc > 1 ? argv[1] : "";

    /* At most eight arguments after the verb go into v[0..7]. MS for wait-notify may exceed 255,
       so a parse failure is tolerated only for that verb, and its value is read again with atoi. */
    for (i = 2; i < argc && i < 10; ++i)
        if (!byteArg(argv[i], &v[i - 2]) && strcmp(what, "wait-notify") != 0)
            return 2;

    if (hid_init() != 0)
        return 1;

    /* Lists every HID device, not only the keyboard, with one line each; exits 1 when the list is
       empty. */
    if (strcmp(what, "enumerate") == 0) {
        struct hid_device_info *all = hid_enumerate(0, 0), *d;
        int n = 0;
        for (d = all; d; d = d->next, ++n)
            printf("%s %04x %04x %04x %04x %d %d %ls\n", d->path, d->vendor_id, d->product_id,
                   d->usage_page, d->usage, d->interface_number, (int)d->bus_type,
                   d->product_string ? d->product_string : L"");
        hid_free_enumeration(all);
        hid_exit();
        return n ? 0 : 1;
    }

    /* Every other verb needs both interfaces to be present. */
    if (!find()) {
        printf("no keyboard\n");
        return 1;
    }

    /* argc 9 means exactly seven bytes. They fill req[2..8], overwriting the fixed bytes of the
       template. */
    if (strcmp(what, "set-led") == 0 && argc == 9) {
        req[1] = 0x08;
        for (i = 0; i < 7; ++i)
            req[2 + i] = (unsigned char)v[i];
        return sendFeature(req) ? 1 : 0;
    }

    /* A read takes two calls: a feature report carrying the reading command, then a feature get
       for the reply. The seven bytes after the report id and command byte are printed. */
    if (strcmp(what, "get-led") == 0 && argc == 2) {
        req[1] = 0x88;
        if (sendFeature(req) || getFeature(reply))
            return 1;
        printHex("led", reply + 2, 7);
        return 0;
    }

    /* Only writing commands with a data phase pass. P3 and P4 go into bytes 3 and 4 of the
       request. The block then follows as 64-byte output reports, each led by report id 0. Byte k
       of the block is FIRST+k cut to a byte, so FIRST 0xF0 gives 0xF0..0xFF, then 0x00 onward. */
    if (strcmp(what, "set-block") == 0 && argc == 6 && blockSize(v[0]) && v[0] < 0x80) {
        int n = blockSize(v[0]), off;
        unsigned char out[65];
        req[1] = (unsigned char)v[0];
        req[3] = (unsigned char)v[1];
        req[4] = (unsigned char)v[2];
        if (sendFeature(req))
            return 1;
        /* n is 64 or 128, so one or two reports are sent. */
        for (off = 0; off < n; off += 64) {
            hid_device *h = openCmd();
            int r;
            out[0] = 0;
            for (i = 0; i < 64; ++i)
                out[1 + i] = (unsigned char)(v[3] + off + i);
            if (!h)
                return 1;
            r = hid_write(h, out, sizeof out);
            hid_close(h);
            if (r < 0)
                return 1;
            pause8ms();
        }
        return 0;
    }

    /* Only reading commands with a data phase pass. After the request and its feature reply, n/64
       input reports follow, each of exactly 64 bytes within one second. Anything shorter, or
       nothing at all, exits 1. */
    if (strcmp(what, "get-block") == 0 && argc == 5 && blockSize(v[0]) && v[0] >= 0x80) {
        int n = blockSize(v[0]), off;
        unsigned char data[128], in[65];
        req[1] = (unsigned char)v[0];
        req[3] = (unsigned char)v[1];
        req[4] = (unsigned char)v[2];
        if (sendFeature(req) || getFeature(reply))
            return 1;
        for (off = 0; off < n; off += 64) {
            hid_device *h = openCmd();
            int r;
            if (!h)
                return 1;
            memset(in, 0, sizeof in);
            r = hid_read_timeout(h, in, sizeof in, 1000);
            hid_close(h);
            if (r != 64)
                return 1;
            memcpy(data + off, in, 64);
        }
        printHex("block", data, n);
        return 0;
    }

    /* Reopens the notification interface for each 500 ms read. A budget of 1200 allows three
       reads, at waited 0, 500 and 1000. A budget of zero or less prints "timeout" at once. A read
       of fewer than 12 bytes counts only as a spent slice. */
    if (strcmp(what, "wait-notify") == 0 && argc == 3) {
        int budget = atoi(argv[2]), waited = 0;
        unsigned char buf[12];
        printf("waiting\n");
        fflush(stdout);
        while (waited < budget) {
            hid_device *h = hid_open_path(notifyPath);
            int r;
            if (!h) {
                printf("removed\n");
                return 1;
            }
            r = hid_read_timeout(h, buf, sizeof buf, 500);
            hid_close(h);
            if (r < 0) {
                printf("error\n");
                return 1;
            }
            if (r == 12) {
                printHex("notify", buf, 12);
                return 0;
            }
            waited += 500;
        }
        printf("timeout\n");
        return 1;
    }
    /* Reached by an unknown verb, a wrong argument count, or a command of the wrong kind. */
    return 2;
}
