#!/usr/bin/python3
# Writes the .xls fixtures of the workbook tests (Debian package python3-xlwt; run with Debian's python3).
# The files are committed: a fresh clone needs neither the package nor this script.
import datetime
import os
import xlwt

hier = os.path.dirname(os.path.abspath(__file__))
datum = xlwt.easyxf(num_format_str='DD.MM.YYYY')
betrag = xlwt.easyxf(num_format_str='#,##0.00')

# lohn.xls: originator row, typed cells, a merged cell, strings long enough that the string table runs on
# into continuation records, and a second sheet that must not be read.
mappe = xlwt.Workbook(encoding='utf-8')
blatt = mappe.add_sheet('Lohn')
andere = mappe.add_sheet('Anderes')
blatt.write(0, 0, 'Stadtwerke Köln')
blatt.write(0, 1, 'Köln')
blatt.write(0, 2, 'DE02120300000000202051')
blatt.write(0, 3, 'BYLADEM1001')
lang = ['Ä' * 3000 + str(i) for i in range(8)]  # two bytes a character: runs over several records
for i, text in enumerate(lang):
    blatt.write(1 + i, 9, text)  # column J: not taken
blatt.write(1, 0, 'Müller, Jürgen')
blatt.write(1, 1, 'DE89 3704 0044 0532 0130 00')
blatt.write(1, 2, 'COBADEFFXXX')
blatt.write(1, 3, 1234.5, betrag)
blatt.write(1, 4, 4711)
blatt.write(1, 5, 'SALA')
blatt.write(1, 6, datetime.date(2024, 3, 7), datum)
blatt.write(2, 0, 'Schmidt')
blatt.write(2, 1, 'DE02120300000000202051')
blatt.write(2, 2, 'BYLADEM1001')
blatt.write(2, 3, '1.234,56')
blatt.write(2, 4, '0815')
blatt.write(2, 5, True)
blatt.write_merge(2, 3, 6, 6, 'Lohn März')  # G3:G4, the value in G3
blatt.write(4, 0, 'Weiß')
blatt.write(4, 1, 'DE02120300000000202051')
blatt.write(4, 3, 0.125)
blatt.write(4, 6, 'nach dem langen Text')
andere.write(0, 0, 'falsches Blatt')
mappe.set_active_sheet(1)
mappe.save(os.path.join(hier, 'lohn.xls'))

# formel.xls: a formula this writer stores with an empty result, never calculated: no amount, the row is named.
mappe = xlwt.Workbook(encoding='utf-8')
blatt = mappe.add_sheet('Lohn')
blatt.write(0, 0, 'Meier')
blatt.write(0, 1, 'DE02120300000000202051')
blatt.write(0, 3, xlwt.Formula('10*2.5'))
mappe.save(os.path.join(hier, 'formel.xls'))
