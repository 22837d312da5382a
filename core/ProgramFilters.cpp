/*
 * Holds the file-dialog filters as global strings, empty until ResetProgramFilters fills four of
 * them; SaveFilter is left alone. Labels and pattern groups alternate between bars, with
 * semicolons inside a group, so a missing bar would shift every later pair.
 */
#include "core/ProgramFilters.h"

QString OpenFilter;
QString OpenFilterBase;
QString MostFilesPatterns;
QString MostFilesPatternsBase;
QString SaveFilter;

void ResetProgramFilters()
{
    OpenFilterBase = QStringLiteral(
        "Text Files|*.txt|Html Files|*.html;*.htm;*.shtml;*.htt|Style Sheets|*.css|"
        "Java Files|*.java|C/C++ Files|*.c;*.cpp;*.hpp;*.h|CGI/Perl Files|*.pl;*.cgi|"
        "XML Files|*.xml|Pascal Files|*.pas|Visual Basic Files|*.vb;*.bas;*.cls;*.frm;*.vbp|"
        "ASP/JSP Files|*.inc;*.asa;*.asp;*.jsp|Image Files|*.jpg;*.bmp;*.ico;*.wmf;*.cur;*.png;*.dib|"
        "Binary Files|*.exe;*.dll;*.ocx;*.com");
    // The duplicates (*.js, *.sql, *.java, *.php) belong to the list.
    MostFilesPatternsBase = QStringLiteral(
        "Most Files|*.htm;*.luk;*.html;*.shtml;*.inc;*.php;*.java;*.jsp;*.txt;*.sql;*.pl;"
        "*.xml;*.pas;*.cgi;*.asa;*.frm;*.vbp;*.bas;*.cls;*.h;*.c;*.cpp;*.mak;*.vbw;*.js;*.css;"
        "*.htt;*.vbs;*.js;*.asp;*.gif;*.jpg;*.bmp;*.ico;*.wmf;*.sql;*.cur;*.png;*.vb;*.dib;*.cs;"
        "*.java;*.php;*.aspx;*.ascx");
    // Assignment gives independent strings, so growing these leaves the bases intact. Neither ends
    // in a separator.
    OpenFilter = OpenFilterBase;
    MostFilesPatterns = MostFilesPatternsBase;
}
