"""INI writing in the encoding QSettings (IniFormat, Qt 6) reads back.

QSettings splits an unquoted value at commas into a list, ends it at a ';',
trims surrounding blanks and gives '@' a meaning at the start, so single
strings that contain any of these are quoted and escaped the way QSettings
itself writes them.
"""

import os
import tempfile


def escape_string(text):
    out = []
    quote = text != text.strip() or any(c in text for c in ',;=')
    for c in text:
        if c == '\\':
            out.append('\\\\')
        elif c == '"':
            out.append('\\"')
        elif c == '\n':
            out.append('\\n')
        elif c == '\t':
            out.append('\\t')
        elif c == '\r':
            out.append('\\r')
        elif ord(c) < 0x20:
            raise ValueError('control character in %r' % text)
        else:
            out.append(c)
    body = ''.join(out)
    if body.startswith('@'):
        body = '@' + body
    return '"%s"' % body if quote else body


def value_text(value):
    """One INI value: a list becomes "a, b, c"; bools as QSettings writes them."""
    if isinstance(value, bool):
        return 'true' if value else 'false'
    if isinstance(value, int):
        return str(value)
    if isinstance(value, (list, tuple)):
        if len(value) < 2:
            # A one-element list reads back as a plain string; that is what
            # QSettings writes too. An empty list has its own token.
            return '@Invalid()' if not value else value_text(value[0])
        return ', '.join(escape_string(str(v)) if not isinstance(v, (int, bool))
                         else value_text(v) for v in value)
    return escape_string(str(value))


def render(groups, header=None):
    """groups: ordered list of (group name, ordered list of (key, value))."""
    lines = []
    if header:
        lines.extend('; ' + h if h else ';' for h in header)
        lines.append('')
    for name, entries in groups:
        lines.append('[%s]' % name)
        for key, value in entries:
            lines.append('%s=%s' % (key, value_text(value)))
        lines.append('')
    return '\n'.join(lines)


def write_file(path, text):
    """Writes beside the target and renames, so a failed run leaves no half file."""
    folder = os.path.dirname(path) or '.'
    os.makedirs(folder, exist_ok=True)
    data = text.encode('utf-8')
    if os.path.exists(path):
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    fd, tmp = tempfile.mkstemp(dir=folder, prefix='.gen-')
    try:
        with os.fdopen(fd, 'wb') as f:
            f.write(data)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise
