// Tells korvan-config which application is in front: on every change of the
// focused window, SetFocusedApplication(WM class, title) on its session service.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

export default class KorvanFocusExtension extends Extension {
    enable() {
        this._focusId = global.display.connect('notify::focus-window', () => this._report());
        this._report();
    }

    disable() {
        if (this._focusId)
            global.display.disconnect(this._focusId);
        this._focusId = 0;
    }

    _report() {
        const window = global.display.focus_window;
        if (!window)
            return;
        // Without the program running the call fails; nothing to do then.
        Gio.DBus.session.call('org.korvan.Config', '/org/korvan/Config', 'org.korvan.Config1',
            'SetFocusedApplication',
            new GLib.Variant('(ss)', [window.get_wm_class() ?? '', window.get_title() ?? '']),
            null, Gio.DBusCallFlags.NO_AUTO_START, 1000, null, null);
    }
}
