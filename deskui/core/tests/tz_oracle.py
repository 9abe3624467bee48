#!/usr/bin/python3
"""Wall-clock times of a tz database zone, for comparing the phone's clock.

Usage: tz_oracle.py ZONE FROM TO
Prints "epoch year month day hour minute" (month 1-12) for UTC instants from
FROM (inclusive) to TO (exclusive), both "YYYY-MM-DD": one minute before and
at every change of the zone's UTC offset, noon UTC on the 1st and 15th of
every month, and every hour of 28 February and of 29 February and 31 December, where
local days, months and years roll over.
"""
import calendar
import datetime
import sys
import zoneinfo

UTC = datetime.timezone.utc


def offset(zone, epoch):
    return datetime.datetime.fromtimestamp(epoch, zone).utcoffset()


def main():
    zone = zoneinfo.ZoneInfo(sys.argv[1])
    start = int(datetime.datetime.fromisoformat(sys.argv[2]).replace(tzinfo=UTC).timestamp())
    end = int(datetime.datetime.fromisoformat(sys.argv[3]).replace(tzinfo=UTC).timestamp())
    instants = set()
    step = 3600
    t = start
    while t + step < end:
        if offset(zone, t) != offset(zone, t + step):
            lo, hi = t, t + step  # offset(lo) != offset(hi); find the first minute of the new one
            while hi - lo > 60:
                mid = lo + (hi - lo) // 120 * 60
                if offset(zone, mid) == offset(zone, lo):
                    lo = mid
                else:
                    hi = mid
            instants.update((hi - 60, hi))
        t += step
    day = datetime.datetime.fromtimestamp(start, UTC).date().replace(day=1)
    while True:
        for d in (1, 15):
            noon = int(datetime.datetime(day.year, day.month, d, 12, tzinfo=UTC).timestamp())
            if start <= noon < end:
                instants.add(noon)
        rollover = {2: (28, 29), 12: (31,)}.get(day.month, ())
        for d in rollover:
            if d == 29 and calendar.isleap(day.year) is False:
                continue
            for h in range(24):
                t = int(datetime.datetime(day.year, day.month, d, h, tzinfo=UTC).timestamp())
                if start <= t < end:
                    instants.add(t)
        day = (day.replace(day=28) + datetime.timedelta(days=4)).replace(day=1)
        if int(datetime.datetime(day.year, day.month, 1, tzinfo=UTC).timestamp()) >= end:
            break
    for epoch in sorted(instants):
        w = datetime.datetime.fromtimestamp(epoch, zone)
        print(epoch, w.year, w.month, w.day, w.hour, w.minute)


main()
