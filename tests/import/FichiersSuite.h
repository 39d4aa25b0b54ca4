#pragma once
// Files written by the office suite itself inside a test: a sheet described
// here as a flat OpenDocument spreadsheet (texts, merged cells), converted
// by the suite run without a window into a workbook (.ods, .xlsx, .xls,
// .xlsm) or a CSV text in the encoding and line ends the suite writes.

#include "platform/traitementtexte/ConvertisseurBureautique.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

struct CelluleSuite {
  QString texte;
  int fusion = 1;  // columns the cell spans
};
using LigneSuite = QList<CelluleSuite>;

inline LigneSuite LigneDeTextes(const QStringList& textes) {
  LigneSuite ligne;
  for (const QString& t : textes) ligne.append({t, 1});
  return ligne;
}

// Writes the sheet as flat XML (.fods) at chemin.
inline bool EcrireFeuilleSuite(const QString& chemin, const QList<LigneSuite>& lignes) {
  QString xml = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
      "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
      "<office:body><office:spreadsheet><table:table table:name=\"Clients\">");
  for (const LigneSuite& ligne : lignes) {
    xml += QStringLiteral("<table:table-row>");
    for (const CelluleSuite& c : ligne) {
      const QString fusion =
          c.fusion > 1 ? QStringLiteral(" table:number-columns-spanned=\"%1\" table:number-rows-spanned=\"1\"").arg(c.fusion)
                       : QString();
      if (c.texte.isEmpty())
        xml += QStringLiteral("<table:table-cell%1/>").arg(fusion);
      else
        xml += QStringLiteral("<table:table-cell%1 office:value-type=\"string\"><text:p>%2</text:p></table:table-cell>")
                   .arg(fusion, c.texte.toHtmlEscaped());
      for (int i = 1; i < c.fusion; ++i) xml += QStringLiteral("<table:covered-table-cell/>");
    }
    xml += QStringLiteral("</table:table-row>");
  }
  xml += QStringLiteral("</table:table></office:spreadsheet></office:body></office:document>\n");
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  return f.write(xml.toUtf8()) > 0;
}

// The suite converts source into format ("xlsx", "xls:MS Excel 97",
// "csv:Text - txt - csv (StarCalc):59,34,76,1"...) in dossier, with options
// before the conversion ("--infilter=CSV:59,34,76,1"); the path of the file
// it wrote (named after the source, extension extension), or an empty text.
inline QString ConvertirParLaSuite(const QString& source, const QString& format, const QString& dossier,
                                   const QString& extension, const QStringList& options = {}) {
  QDir().mkpath(dossier);
  const QString ecrit = dossier + u'/' + QFileInfo(source).completeBaseName() + u'.' + extension;
  // A first start on a new profile may end before converting: once more.
  for (int essai = 0; essai < 2 && !QFile::exists(ecrit); ++essai) {
    QProcess suite;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    suite.setProcessEnvironment(environnement);
    QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("-env:UserInstallation=") +
                              QString::fromUtf8(QUrl::fromLocalFile(dossier + QStringLiteral("/.profil")).toEncoded())};
    arguments << options << QStringLiteral("--convert-to") << format << QStringLiteral("--outdir") << dossier << source;
    suite.start(ConvertisseurBureautique::Programme(), arguments);
    if (!suite.waitForFinished(120000)) {
      suite.kill();
      suite.waitForFinished();
    }
  }
  QDir(dossier + QStringLiteral("/.profil")).removeRecursively();
  return QFile::exists(ecrit) ? ecrit : QString();
}
