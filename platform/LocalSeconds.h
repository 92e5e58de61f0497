#pragma once

// Local seconds since 1970-01-01 00:00 for a calendar date and time (proleptic Gregorian): the
// hosts' clock reading, from which Timer and the calendar date are taken.
namespace peklar {

double LocalSeconds(int year, int month, int day, int hour, int minute, double second);

}  // namespace peklar
