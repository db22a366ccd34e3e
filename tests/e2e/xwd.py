"""Reads an Xvfb screen file (XWD format, from Xvfb -fbdir)."""
import struct


def xwd_reader(path):
    """The screen's pixel(x, y) as a tuple of its red, green and blue channels."""
    data = open(path, 'rb').read()
    h = struct.unpack('>25I', data[:100])
    header_size, byte_order, bpp, line, ncolors = h[0], h[7], h[11], h[12], h[19]
    masks = h[14:17]
    start = header_size + ncolors * 12
    order = '<I' if byte_order == 0 else '>I'

    def channel(v, m):
        return (v & m) >> ((m & -m).bit_length() - 1)

    def pixel(x, y):
        v = struct.unpack_from(order, data, start + y * line + x * (bpp // 8))[0]
        return tuple(channel(v, m) for m in masks)
    return pixel
