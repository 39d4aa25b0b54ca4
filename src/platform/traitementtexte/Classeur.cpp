/*
 * Reads a workbook as a grid of text cells by having an office suite convert it to CSV. Ouvrir
 * runs the conversion on a temporary copy, LireCsv cuts the result into rows, and Valeur rewrites
 * each unquoted cell the way a French system shows it, with dates as day numbers. The cells are
 * then shared, unchanged, between the object and a process-wide record of the last conversion, so
 * opening the same unmodified file again costs no conversion. The reading methods count rows and
 * columns from 1 and give empty results until Ouvrir has succeeded.
 */
#include "platform/traitementtexte/Classeur.h"

#include "core/Logs.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTime>

#include <cmath>

struct Classeur::Cellules {
  // Rows keep the length the CSV gave them, so a column must be checked against its own row.
  QList<QStringList> lignes;
};

namespace {

// The last conversion, for the analysis and the integration of one file.
struct Conversion {
  QString chemin;
  // No file has this size, and cellules stays null until a first conversion succeeds; Ouvrir tests
  // that pointer before the rest.
  qint64 taille = -1;
  QDateTime modification;
  std::shared_ptr<const Classeur::Cellules> cellules;
};
Conversion& Derniere() {
  static Conversion conversion;
  return conversion;
}

// Day 0 of the serial dates: 1 January 1900 is day 2, and 1 January 2024 is day 45292.
const QDate kOrigine(1899, 12, 30);

// A number as a French system writes a double: 15 significant digits, ","
// as the decimal point, the exponent form from 1E15 on and below 1E-4.
QString Nombre(double valeur) {
  // The 'g' form itself switches to an exponent at the bounds given above; what follows only
  // respells it. 0.00001234 comes as "1.234e-05" and leaves as "1,234E-05".
  QString texte = QString::number(valeur, 'g', 15);
  const qsizetype e = texte.indexOf(u'e');
  if (e >= 0) {
    QString mantisse = texte.left(e);
    QString exposant = texte.mid(e + 1);
    const QChar signe = exposant.front();
    // The sign is set aside so that the digits alone are brought to at least two, without needless
    // zeros in front.
    exposant = exposant.mid(1);
    while (exposant.size() > 2 && exposant.front() == u'0') exposant.remove(0, 1);
    if (exposant.size() < 2) exposant.prepend(u'0');
    texte = mantisse + u'E' + signe + exposant;
  }
  return texte.replace(u'.', u',');
}

QString Serie(const QDate& date, const QTime& temps) {
  const double jours = static_cast<double>(kOrigine.daysTo(date));
  // The time is added as a fraction of a day: noon on 1 January 2024 gives "45292,5".
  return Nombre(jours + QTime(0, 0).secsTo(temps) / 86400.0);
}

void Noter(const QString& brut) {
  static QSet<QString> notes;
  // Digits are masked so that cells of one shape count as one: "12 kg" and "47 kg" both become "99
  // kg" and are logged a single time per run.
  const QString forme = QString(brut).replace(QRegularExpression(QStringLiteral("\\d")), QStringLiteral("9"));
  if (notes.contains(forme)) return;
  notes.insert(forme);
  Logs::LogErreur(QStringLiteral("Classeur"), 0, QStringLiteral("forme de cellule inconnue : ") + forme);
}

}  // namespace

QString Classeur::Format() {
  // Must agree with the reader: LireCsv expects ";" between cells and quotes around texts, and
  // Ouvrir decodes the file as UTF-8.
  return QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,false,false,false,1");
}

// Valeur depends on this locale for the converter: it looks for TRUE and FALSE, a decimal point
// and dates with the month first.
QStringList Classeur::Variables() { return {QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("LANG=C.UTF-8")}; }

// Tries the forms in turn, from the plainest to the rarest. A form that matches but gives no valid
// value, such as month 13, falls through to the next, and what nothing accepts is logged by Noter
// and returned unchanged.
QString Classeur::Valeur(const QString& brut) {
  if (brut.isEmpty()) return QString();
  // The most common value, a whole number of up to 15 digits, is written as it is.
  {
    const qsizetype debut = brut.front() == u'-' ? 1 : 0;
    const qsizetype chiffres = brut.size() - debut;
    // Longer numbers and those with leading zeros go on to the general case: "007" becomes "7",
    // and the 16 digits of 1234567890123456 become "1,23456789012346E+15".
    bool entier = chiffres > 0 && chiffres <= 15 && (chiffres == 1 || brut.at(debut) != u'0');
    // isDigit also accepts the digits of other scripts, hence the ASCII bound.
    for (qsizetype i = debut; entier && i < brut.size(); ++i) entier = brut.at(i).isDigit() && brut.at(i).unicode() < 128;
    if (entier && brut != u"-0") return brut;
  }
  if (brut == u"TRUE") return QStringLiteral("Vrai");
  if (brut == u"FALSE") return QStringLiteral("Faux");

  static const QRegularExpression kNombre(QStringLiteral(R"(^([+-]?(?:\d+\.?\d*|\.\d+)(?:[Ee][+-]?\d+)?)(%?)$)"));
  if (const auto m = kNombre.match(brut); m.hasMatch()) {
    bool ok = false;
    double valeur = m.captured(1).toDouble(&ok);
    if (ok) {
      // A percentage is stored as its value: "12.5%" gives "0,125".
      if (!m.captured(2).isEmpty()) valeur /= 100.0;
      return Nombre(valeur);
    }
  }
  static const QRegularExpression kDateUS(
      QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?(?: (AM|PM))?)?$)"));
  static const QRegularExpression kIso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?$)"));
  static const QRegularExpression kHeure(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?(?: (AM|PM))?$)"));
  // Groups absent from the match are empty and count as 0, so a date alone falls at midnight. 12
  // AM becomes hour 0, and 12 PM stays 12.
  auto heure = [](const QString& h, const QString& m, const QString& s, const QString& ampm) {
    int heures = h.toInt();
    if (ampm == u"PM" && heures < 12) heures += 12;
    if (ampm == u"AM" && heures == 12) heures = 0;
    return QTime(heures, m.toInt(), s.toInt());
  };
  if (const auto m = kDateUS.match(brut); m.hasMatch()) {
    // The month is the first group and the day the second: "1/31/2024 2:30 PM" is day 45322 plus
    // 52200 / 86400, written "45322,6041666667".
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    const QTime temps = heure(m.captured(4), m.captured(5), m.captured(6), m.captured(7));
    if (date.isValid() && temps.isValid()) return Serie(date, temps);
  }
  if (const auto m = kIso.match(brut); m.hasMatch()) {
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime temps = heure(m.captured(4), m.captured(5), m.captured(6), QString());
    if (date.isValid() && temps.isValid()) return Serie(date, temps);
  }
  if (const auto m = kHeure.match(brut); m.hasMatch()) {
    const QTime temps = heure(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
    // A time alone is a fraction of a day: "06:00" gives "0,25".
    if (temps.isValid()) return Nombre(QTime(0, 0).secsTo(temps) / 86400.0);
  }
  Noter(brut);
  return brut;
}

// Walks the text once, with i on the start of a cell at each turn. Quoted cells are texts and skip
// Valeur, so a quoted "007" keeps its zeros; they may also hold separators and line ends.
QList<QStringList> Classeur::LireCsv(const QString& texte) {
  QList<QStringList> lignes;
  QStringList ligne;
  const qsizetype taille = texte.size();
  const QChar* donnees = texte.constData();
  qsizetype i = 0;
  while (i < taille) {
    // One cell: quoted (a text, quotes doubled inside) or not (a value).
    if (donnees[i] == u'"') {
      QString cellule;
      ++i;
      for (;;) {
        const qsizetype guillemet = texte.indexOf(u'"', i);
        if (guillemet < 0) {  // a quote never closed: the text to the end
          cellule += QStringView(texte).mid(i);
          i = taille;
          break;
        }
        cellule += QStringView(texte).mid(i, guillemet - i);
        i = guillemet + 1;
        // Two quotes in a row stand for one inside the text, and the cell goes on; a single one
        // closes it.
        if (i < taille && donnees[i] == u'"') {
          cellule += u'"';
          ++i;
          continue;
        }
        break;
      }
      // Anything up to the next separator belongs to the cell too.
      while (i < taille && donnees[i] != u';' && donnees[i] != u'\n' && donnees[i] != u'\r') cellule += donnees[i++];
      ligne << cellule.trimmed();
    } else {
      qsizetype fin = i;
      while (fin < taille && donnees[fin] != u';' && donnees[fin] != u'\n' && donnees[fin] != u'\r') ++fin;
      ligne << Valeur(texte.mid(i, fin - i));
      i = fin;
    }
    if (i >= taille) break;
    if (donnees[i] == u';') {
      ++i;
      // A separator ending the whole text still announces an empty cell, which the loop would not
      // reach. Before a line end, the unquoted branch adds that cell itself.
      if (i >= taille) ligne << QString();
      continue;
    }
    // The end of the line.
    if (donnees[i] == u'\r' && i + 1 < taille && donnees[i + 1] == u'\n') ++i;
    ++i;
    // A blank line gives a row of one empty cell, not nothing, so the rows after it keep their
    // numbers.
    lignes << ligne;
    ligne.clear();
  }
  if (!ligne.isEmpty()) lignes << ligne;
  return lignes;
}

bool Classeur::Ouvrir(const QString& chemin) {
  // Done first, so that a failed opening leaves no cells of the former workbook behind.
  Fermer();
  const QFileInfo info(chemin);
  if (!info.isFile() || !info.isReadable()) return false;
  Conversion& derniere = Derniere();
  // Path, size and modification time must all match for the last conversion to serve again.
  if (derniere.cellules && derniere.chemin == info.absoluteFilePath() && derniere.taille == info.size() &&
      derniere.modification == info.lastModified()) {
    m_cellules = derniere.cellules;
    return true;
  }
  // The suite works on a copy in a folder of our own: nothing is written
  // beside the workbook.
  QTemporaryDir dossier;
  if (!dossier.isValid()) return false;
  const QString copie = dossier.filePath(QStringLiteral("classeur.") + info.suffix().toLower());
  if (!QFile::copy(chemin, copie)) return false;
  const QString sortie = dossier.filePath(QStringLiteral("sortie"));
  ++s_conversions;
  const ConvertisseurBureautique::Resultat resultat =
      ConvertisseurBureautique::Convertir(copie, Format(), sortie, s_delaiMs, Variables());
  if (!resultat.reussi) {
    Logs::LogErreur(QStringLiteral("Classeur"), 0, resultat.erreur);
    return false;
  }
  QFile csv(resultat.fichier);
  if (!csv.open(QIODevice::ReadOnly)) return false;
  auto cellules = std::make_shared<Cellules>();
  cellules->lignes = LireCsv(QString::fromUtf8(csv.readAll()));
  // The record takes its share of the cells before the move below empties the local pointer. A
  // failure above returns earlier and leaves the previous record in place.
  derniere = {info.absoluteFilePath(), info.size(), info.lastModified(), cellules};
  m_cellules = std::move(cellules);
  return true;
}

QString Classeur::Cellule(int ligne, int colonne) const {
  // Outside the grid the answer is an empty string, the same as for an empty cell.
  if (!m_cellules || ligne < 1 || colonne < 1 || ligne > m_cellules->lignes.size()) return QString();
  const QStringList& cellules = m_cellules->lignes.at(ligne - 1);
  return colonne <= cellules.size() ? cellules.at(colonne - 1) : QString();
}

int Classeur::DerniereColonne(int ligne) const {
  if (!m_cellules || ligne < 1 || ligne > m_cellules->lignes.size()) return 0;
  const QStringList& cellules = m_cellules->lignes.at(ligne - 1);
  // Searched from the right, so empty cells at the end do not count: "a", "", "b", "" gives 3.
  for (qsizetype i = cellules.size(); i > 0; --i)
    if (!cellules.at(i - 1).isEmpty()) return static_cast<int>(i);
  return 0;
}

int Classeur::DerniereLigne() const { return m_cellules ? static_cast<int>(m_cellules->lignes.size()) : 0; }

// Gives up this object's share only; the record of the last conversion keeps the cells for a later
// Ouvrir.
void Classeur::Fermer() { m_cellules.reset(); }
