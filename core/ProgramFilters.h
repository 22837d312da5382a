#pragma once
// Program-wide file-dialog filters. The start-up code calls
// ResetProgramFilters() once; loading the language definitions grows
// OpenFilter and MostFilesPatterns and restores them from their base copies.

#include <QString>

extern QString OpenFilter;
extern QString OpenFilterBase;
extern QString MostFilesPatterns;
extern QString MostFilesPatternsBase;
// The save dialog's filter, rebuilt by BuildFileFilter before each save-as.
extern QString SaveFilter;

// Sets OpenFilter and MostFilesPatterns and both base copies to their
// start-up texts.
void ResetProgramFilters();
