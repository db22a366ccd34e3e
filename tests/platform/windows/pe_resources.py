#!/usr/bin/env python3
"""Reads the resources of a Windows program (a PE file).
Usage: pe_resources.py EXE types      the resource types it holds, by number, one a line
       pe_resources.py EXE version    its version strings, NAME=VALUE one a line
       pe_resources.py EXE manifest   its manifest
"""
import re, struct, sys

data = open(sys.argv[1], 'rb').read()
pe = struct.unpack_from('<I', data, 0x3C)[0]
sections, optional_size = struct.unpack_from('<HxxxxxxxxxxxxH', data, pe + 6)
optional = pe + 24
directories = optional + (112 if struct.unpack_from('<H', data, optional)[0] == 0x20B else 96)
resource_rva = struct.unpack_from('<I', data, directories + 2 * 8)[0]
table = optional + optional_size

def offset(rva):
    for k in range(sections):
        size, address, _, raw = struct.unpack_from('<IIII', data, table + 40 * k + 8)
        if address <= rva < address + max(size, 1):
            return raw + rva - address
    raise ValueError('address outside every section')

base = offset(resource_rva)

def entries(at):
    named, ids = struct.unpack_from('<HH', data, base + at + 12)
    for k in range(named + ids):
        name, target = struct.unpack_from('<II', data, base + at + 16 + 8 * k)
        yield name, target

def leaves(at):
    for _, target in entries(at):
        if target & 0x80000000:
            yield from leaves(target & 0x7FFFFFFF)
        else:
            rva, size = struct.unpack_from('<II', data, base + target)
            yield data[offset(rva):offset(rva) + size]

resources = {name: list(leaves(target & 0x7FFFFFFF)) for name, target in entries(0)}
what = sys.argv[2]
if what == 'types':
    print('\n'.join(str(t) for t in sorted(resources)))
elif what == 'version':
    text = resources[16][0].decode('utf-16-le', 'replace')
    for name, value in re.findall(r'([A-Za-z]+)\x00+([^\x00]+)\x00', text):
        print(f'{name}={value}')
elif what == 'manifest':
    sys.stdout.write(resources[24][0].decode('utf-8'))
