// The typed workbooks of the reader's tests, made once per test run:
// outil_classeurs_types <folder>. types.xlsx and cachee.xlsx are written by
// libxlsxwriter (a writer independent of the suite that reads them), 1904.xlsx
// by the suite from a flat OpenDocument source (the writer of this version
// has no 1904 epoch); each .xlsx then gets its .xls copy, made by the suite
// (xls/<name>.xls). The suite runs with a profile of its own in the folder and
// is waited for by its own pid. Exit code 0 when every file was made.

#include "platform/traitementtexte/ConvertisseurBureautique.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

// Builds one sheet: headings in row 0, one value of a different kind under each heading in row 1,
// then a merged cell and a false boolean in row 2. Rows and columns count from 0, so row 1 here is
// row 2 in a formula. The formats belong to the workbook and live until it is closed.
bool Types(const QByteArray& chemin) {
  lxw_workbook* classeur = workbook_new(chemin.constData());
  lxw_worksheet* feuille = workbook_add_worksheet(classeur, "Types");
  // A workbook stores a date as a plain number; the number format on the cell is what marks it as
  // a date, a date with time or a time.
  lxw_format* jour = workbook_add_format(classeur);
  format_set_num_format(jour, "dd/mm/yyyy");
  lxw_format* instant = workbook_add_format(classeur);
  format_set_num_format(instant, "dd/mm/yyyy hh:mm");
  lxw_format* heure = workbook_add_format(classeur);
  format_set_num_format(heure, "hh:mm");
  lxw_format* gras = workbook_add_format(classeur);
  format_set_bold(gras);
  lxw_format* renvoi = workbook_add_format(classeur);
  format_set_text_wrap(renvoi);

  const char* entetes[] = {"Raison sociale", "Date", "Date et heure", "Heure", "Booléen", "Montant", "Formule",
                           "Erreur",         "Riche", "Téléphone",   "Nombre", "Grand",   "Blancs", "Saut"};
  // The bound 14 is the number of headings above and has to follow that array when a column is
  // added.
  for (int c = 0; c < 14; ++c) worksheet_write_string(feuille, 0, lxw_col_t(c), entetes[c], nullptr);
  worksheet_write_string(feuille, 1, 0, "L'Atelier « Dupré »", nullptr);
  // With the default epoch this date is stored as 45292, and noon the same day as 45292.5.
  lxw_datetime premierJanvier = {2024, 1, 1, 0, 0, 0};
  lxw_datetime midi = {2024, 1, 1, 12, 0, 0};
  // Year, month and day at 0 make a time without a date: six o'clock is stored as 0.25, a quarter
  // of a day.
  lxw_datetime matin = {0, 0, 0, 6, 0, 0};
  worksheet_write_datetime(feuille, 1, 1, &premierJanvier, jour);
  worksheet_write_datetime(feuille, 1, 2, &midi, instant);
  worksheet_write_datetime(feuille, 1, 3, &matin, heure);
  worksheet_write_boolean(feuille, 1, 4, 1, nullptr);
  worksheet_write_number(feuille, 1, 5, 1234.5, nullptr);
  // The library does not calculate formulas, so the result is supplied by hand: F2 is the 1234.5
  // written just above, and twice that is 2469. Changing one means changing the other.
  worksheet_write_formula_num(feuille, 1, 6, "=F2*2", nullptr, 2469);
  worksheet_write_formula_str(feuille, 1, 7, "=NA()", nullptr, "#N/A");
  lxw_rich_string_tuple simple = {.format = nullptr, .string = const_cast<char*>("Dupré ")};
  lxw_rich_string_tuple epais = {.format = gras, .string = const_cast<char*>("& Fils")};
  // The list of fragments ends with a null pointer, which the library needs to find its end. The
  // cell reads "Dupré & Fils", with the second part in bold.
  lxw_rich_string_tuple* riche[] = {&simple, &epais, nullptr};
  worksheet_write_rich_string(feuille, 1, 8, riche, nullptr);
  // Written as text to keep its leading zero; the next cell holds the same digits as a number,
  // where that zero cannot exist.
  worksheet_write_string(feuille, 1, 9, "0612345678", nullptr);
  worksheet_write_number(feuille, 1, 10, 612345678, nullptr);
  // Still below 2^53, about 9.007e15, so a double holds this integer exactly.
  worksheet_write_number(feuille, 1, 11, 1e15, nullptr);
  worksheet_write_string(feuille, 1, 12, "  x  ", nullptr);
  worksheet_write_string(feuille, 1, 13, "un\ndeux", renvoi);
  // Covers row 2, columns 0 to 1, that is A3:B3; the text belongs to the first cell of the range.
  worksheet_merge_range(feuille, 2, 0, 2, 1, "Cellules fusionnées", nullptr);
  worksheet_write_boolean(feuille, 2, 4, 0, nullptr);
  // The file is written at this point, not by the calls above, and the workbook is freed with its
  // sheets and formats.
  return workbook_close(classeur) == LXW_NO_ERROR;
}

// Makes two sheets with the hidden one first, so a reader that simply takes the first sheet gets
// "Feuille cachée" instead of the visible text.
bool Cachee(const QByteArray& chemin) {
  lxw_workbook* classeur = workbook_new(chemin.constData());
  lxw_worksheet* cachee = workbook_add_worksheet(classeur, "Cachée");
  lxw_worksheet* visible = workbook_add_worksheet(classeur, "Visible");
  worksheet_write_string(cachee, 0, 0, "Feuille cachée", nullptr);
  worksheet_write_string(visible, 0, 0, "Feuille visible", nullptr);
  // The first sheet is active by default and an active sheet cannot be hidden, so the other one is
  // activated beforehand.
  worksheet_activate(visible);
  worksheet_hide(cachee);
  return workbook_close(classeur) == LXW_NO_ERROR;
}

// A one-sheet workbook of the 1904 epoch: the first of January 2024, and
// noon that day.
bool Source1904(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  // The null-date setting carries the epoch. Counted from 1904, the date is 43830 instead of
  // 45292, a gap of 1462 days, and noon is 43830.5. The styles ce1 and ce2 give the two cells
  // their date and date-time formats.
  fichier.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:date-style style:name="N1"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/></number:date-style>
  <number:date-style style:name="N2"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/><number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
  <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
  <style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"/>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:calculation-settings><table:null-date table:date-value="1904-01-01"/></table:calculation-settings>
  <table:table table:name="Epoque">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Epoque 1904</text:p></table:table-cell>
    <table:table-cell table:style-name="ce1" office:value-type="date" office:date-value="2024-01-01"><text:p>01/01/2024</text:p></table:table-cell>
    <table:table-cell table:style-name="ce2" office:value-type="date" office:date-value="2024-01-01T12:00:00"><text:p>01/01/2024 12:00</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)");
  // The file is flushed and closed when fichier is destroyed on return, so it is complete before
  // the suite is started on it.
  return true;
}

// Runs the suite once with the given arguments and blocks until it ends. True means that the
// process ended without crashing, not that a file came out; main() checks the files themselves at
// the end.
bool Suite(const QString& dossier, const QStringList& arguments) {
  QProcess suite;
  // Starts from a copy of the current environment because the one set on the process replaces the
  // inherited one entirely.
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  suite.setProcessEnvironment(environnement);
  suite.setProcessChannelMode(QProcess::MergedChannels);
  // The suite expects its profile location as a file URL, not as a path. Both conversions share
  // this profile, one after the other.
  const QString profil = QUrl::fromLocalFile(dossier + QStringLiteral("/profil")).toString();
  suite.start(ConvertisseurBureautique::Programme(),
              QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("-env:UserInstallation=") + profil} +
                  arguments);
  // Waits up to four minutes. A program that could not be started also gives false here. After a
  // timeout the process is killed and waited for, so that none is left running when the QProcess
  // is destroyed.
  if (!suite.waitForFinished(240000)) {
    suite.kill();
    suite.waitForFinished();
    return false;
  }
  return suite.exitStatus() == QProcess::NormalExit;
}

}  // namespace

// The order matters: the suite turns the 1904 source into .xlsx first, because the second
// conversion takes all three .xlsx files as input. Code 2 means a missing argument, code 1 a step
// that failed.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc < 2) return 2;
  const QString dossier = QString::fromLocal8Bit(argv[1]);
  // Deletes the given folder with all it contains, so that files of an earlier run cannot pass the
  // final check. The argument has to be a folder with nothing to keep.
  QDir(dossier).removeRecursively();
  if (!QDir().mkpath(dossier + QStringLiteral("/xls"))) return 1;
  if (ConvertisseurBureautique::Programme().isEmpty()) {
    std::fputs("LibreOffice est introuvable\n", stderr);
    return 1;
  }
  if (!Types(QFile::encodeName(dossier + QStringLiteral("/types.xlsx"))) ||
      !Cachee(QFile::encodeName(dossier + QStringLiteral("/cachee.xlsx"))) ||
      !Source1904(dossier + QStringLiteral("/1904.fods")))
    return 1;
  if (!Suite(dossier, {QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), dossier,
                       dossier + QStringLiteral("/1904.fods")}))
    return 1;
  QStringList classeurs;
  for (const char* nom : {"types", "cachee", "1904"}) classeurs << dossier + u'/' + QLatin1String(nom) + QStringLiteral(".xlsx");
  // One start of the suite converts the three workbooks. The text after "xls:" names the export
  // filter, and the separate folder keeps the copies apart from their sources.
  if (!Suite(dossier, QStringList{QStringLiteral("--convert-to"), QStringLiteral("xls:MS Excel 97"), QStringLiteral("--outdir"),
                                  dossier + QStringLiteral("/xls")} +
                          classeurs))
    return 1;
  // Looks for six files, the .xlsx and the .xls of each name; the first one missing is named on
  // stderr and ends the run with code 1.
  for (const char* nom : {"types", "cachee", "1904"}) {
    const QStringList fichiers{dossier + u'/' + QLatin1String(nom) + QStringLiteral(".xlsx"),
                               dossier + QStringLiteral("/xls/") + QLatin1String(nom) + QStringLiteral(".xls")};
    for (const QString& fichier : fichiers)
      if (!QFile::exists(fichier)) {
        std::fprintf(stderr, "%s n'a pas été écrit\n", qPrintable(fichier));
        return 1;
      }
  }
  return 0;
}
