/*
 * Reads a company's rows of Finance, turns them into padded text rows, and writes the quick entry
 * of a new document. For the list, LireDocuments keeps nulls as QVariant, Ligne formats one
 * document, and LignesQuiTiennent tries narrower layouts in turn until the rows fit. For the
 * entry, Enregistrer checks the amounts, computes the missing one, builds a value for the columns
 * of the table as it is now, and hands everything to EcritureFinance::Ecrire. Annoncer is a
 * separate step that looks at no result, so the caller decides when an entry may be announced.
 * Nothing is kept here between calls.
 */
#include "events/ElementsFinanciers.h"

#include <cmath>

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/DeclenchementProcessus.h"
#include "core/Droits.h"
#include "core/EcritureFinance.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Montants.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "shell/NomsShell.h"

namespace Finances {

namespace {

// A null gives an empty text while a stored zero gives " 0", so the list tells "no amount" from
// "nothing due".
QString TexteMontant(const QVariant& valeur) {
  if (valeur.isNull() || !valeur.isValid()) return QString();
  bool ok = false;
  const double nombre = valeur.toDouble(&ok);
  return ok ? TexteNombre(nombre) : QString();
}

// A column of Finance with the value it starts with: numbers 0, dates null,
// other texts empty.
struct ColonneInitiale {
  QString nom;
  // Left invalid for a column that starts null.
  QVariant valeur;
};

// Reads the column list from the database itself, so a column added to Finance later gets a
// starting value without a change here.
QList<ColonneInitiale> ColonnesInitiales(Base& base) {
  QList<ColonneInitiale> colonnes;
  Enregistrements infos =
      base.OuvrirEnregistrements(QStringLiteral("SELECT name, type, pk FROM pragma_table_info('Finance')"));
  for (; !infos.EstFin(); infos.Suivant()) {
    // pk is 0 for a column outside the primary key; key columns get no value from this list.
    if (infos.Entier(QStringLiteral("pk")) != 0) continue;
    const QString nom = infos.Texte(QStringLiteral("name"));
    const QString type = infos.Texte(QStringLiteral("type")).toUpper();
    QVariant valeur;
    // The declared type is tested before the name: a numeric column starts at 0 even when its name
    // begins with "Date".
    if (type.contains(u"INT"))
      valeur = qint64(0);
    else if (type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB") || type.contains(u"NUM"))
      valeur = 0.0;
    else if (!nom.startsWith(u"Date", Qt::CaseInsensitive))
      valeur = QStringLiteral("");
    colonnes.append({nom, valeur});
  }
  return colonnes;
}

// Lets Enregistrer ask for a column before calling definir, which would otherwise add the missing
// name to the list. Numero needs this: SQLite lets nulls repeat in a unique index, but not a
// repeated starting value such as "".
bool Contient(const QList<ColonneInitiale>& colonnes, const QString& nom) {
  for (const ColonneInitiale& c : colonnes)
    if (c.nom.compare(nom, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

QString TexteNombre(double valeur) {
  // Negative zero also compares equal to 0, so it never shows as "-0".
  if (valeur == 0) return QStringLiteral(" 0");
  // Fifteen significant digits hide binary rounding (0.1 + 0.2 gives " 0.3") and still write
  // kMontantMaximal, which has fourteen, without an exponent.
  const QString texte = QString::number(valeur, 'g', 15);
  return valeur > 0 ? u' ' + texte : texte;
}

// The store's own form "YYYY-MM-DD HH:MM:SS", read by position (the list
// reads two dates a row).
static std::optional<QDateTime> DateDeBase(const QString& texte) {
  if (texte.size() != 19 || texte.at(4) != u'-' || texte.at(7) != u'-' || texte.at(10) != u' ') return std::nullopt;
  auto nombre = [&texte](int debut, int longueur) {
    bool ok = false;
    const int n = QStringView(texte).mid(debut, longueur).toInt(&ok);
    // -1 is out of range for a month, a day or any part of the time, so a field that is not a
    // number makes the date or time invalid and the text is refused below.
    return ok ? n : -1;
  };
  const QDate jour(nombre(0, 4), nombre(5, 2), nombre(8, 2));
  const QTime heure(nombre(11, 2), nombre(14, 2), nombre(17, 2));
  if (!jour.isValid() || !heure.isValid()) return std::nullopt;
  return QDateTime(jour, heure);
}

QString TexteDate(const QVariant& valeur) {
  if (valeur.isNull() || !valeur.isValid()) return QString();
  const QString texte = valeur.toString();
  QDateTime instant = DateDeBase(texte).value_or(QDateTime());
  // A text in another form, or one refused by position, gets a second chance with the general
  // reader.
  if (!instant.isValid()) {
    const std::optional<QDateTime> lu = Dates::LireDate(texte);
    if (!lu) return QString();
    instant = *lu;
  }
  const QString jour = instant.date().toString(QStringLiteral("dd/MM/yyyy"));
  // Midnight stands for "no time": "2024-03-05 00:00:00" gives "05/03/2024", while "2024-03-05
  // 14:30:00" gives "05/03/2024 14:30:00".
  return instant.time() == QTime(0, 0) ? jour : jour + u' ' + instant.time().toString(QStringLiteral("HH:mm:ss"));
}

QString Cadrer(const QString& texte, int largeur) {
  return texte.size() >= largeur ? texte.left(largeur) : texte + QString(largeur - texte.size(), u' ');
}

QString AlignerADroite(const QString& texte, int largeur) {
  return texte.size() >= largeur ? texte.right(largeur) : QString(largeur - texte.size(), u' ') + texte;
}

// The dates are not padded, so the row length follows the data. With a creation date without time
// and the default widths, a narrow row takes 10+1+15+1+10+1+8 = 46 characters; a wide one takes 73
// plus the settlement date.
QString Ligne(const Document& d, bool large, int largeurType, int largeurMontant) {
  QString ligne = TexteDate(d.dateCreation) + u' ' + Cadrer(d.typeDocument, largeurType) + u' ' +
                  AlignerADroite(TexteMontant(d.totalHT), largeurMontant) + u' ';
  if (!large) return ligne + Cadrer(d.etat, 8);
  return ligne + AlignerADroite(TexteMontant(d.totalTTC), 10) + u' ' + Cadrer(d.etat, 12) + u' ' +
         AlignerADroite(TexteMontant(d.montantRegle), 10) + u' ' + TexteDate(d.dateReglement);
}

// Layouts are tried from the richest to the tightest, and one layout serves the whole list so that
// all rows share the same column widths. The last attempt is returned without being measured and
// may still exceed place.
Lignes LignesQuiTiennent(const QList<Document>& documents, bool panneauLarge, int place) {
  const auto remplir = [&documents](bool large, int largeurType, int largeurMontant = 10) {
    Lignes lignes{large, {}};
    for (const Document& d : documents) lignes.textes << Ligne(d, large, largeurType, largeurMontant);
    return lignes;
  };
  // An empty list measures 0, so it keeps the first layout tried.
  const auto plusLongue = [](const Lignes& lignes) {
    qsizetype longueur = 0;
    for (const QString& t : lignes.textes) longueur = qMax(longueur, t.size());
    return int(longueur);
  };
  if (panneauLarge) {
    Lignes larges = remplir(true, kLargeurType);
    if (plusLongue(larges) <= place) return larges;
  }
  Lignes etroites = remplir(false, kLargeurType);
  const int exces = plusLongue(etroites) - place;
  if (exces <= 0) return etroites;
  // The type column gives up exactly the excess, down to its minimum. Rows of 46 in a place of 40
  // exceed by 6, so the type gets 9 and they fit; in a place of 30 it stops at 7 and the rows
  // still take 38.
  const int type = qMax(kLargeurTypeMinimale, kLargeurType - exces);
  Lignes compactes = remplir(false, type);
  if (plusLongue(compactes) <= place) return compactes;
  // Still too wide: the amount column keeps the room of its widest amount
  // only (an amount itself is never cut).
  qsizetype montant = 1;
  for (const Document& d : documents) montant = qMax(montant, TexteMontant(d.totalHT).size());
  // Capped at the usual 10, so this pass never widens the rows. In the example of 38 characters, a
  // widest amount of " 120" brings the column to 4 and the rows to 32.
  return remplir(false, type, int(qMin<qsizetype>(montant, 10)));
}

// The fields are read by position, so the SELECT list and the Champ indexes must change together.
// Num settles the order of documents of the same date, which is common because quick entries are
// dated at midnight.
std::optional<QList<Document>> LireDocuments(Base& base, qint64 numSoc) {
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, DateCreation, TypeDocument, TotalHT, TotalTTC, Etat, MontantRegle, DateReglement "
                     "FROM Finance WHERE NumSoc = ? ORDER BY DateCreation, Num"),
      {numSoc});
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  QList<Document> documents;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    Document d;
    d.num = lignes.Champ(0).toLongLong();
    d.dateCreation = lignes.Champ(1);
    d.typeDocument = lignes.Champ(2).toString();
    d.totalHT = lignes.Champ(3);
    d.totalTTC = lignes.Champ(4);
    d.etat = lignes.Champ(5).toString();
    d.montantRegle = lignes.Champ(6);
    d.dateReglement = lignes.Champ(7);
    documents.append(std::move(d));
  }
  // Checked again after the walk: an error midway must not pass a partial list off as the whole
  // one.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return documents;
}

std::optional<QList<Document>> LireDocumentsPartages(qint64 numSoc) {
  for (int essai = 0; essai < 2; ++essai) {
    const std::shared_ptr<Base> base = OuvrirBase();
    if (!base) return std::nullopt;
    // An empty list is a successful read and is returned at once; only nullopt leads to the second
    // attempt.
    if (std::optional<QList<Document>> documents = LireDocuments(*base, numSoc)) return documents;
  }
  return std::nullopt;
}

// "1 234,50" becomes "1234.50" and gives 1234.5. An empty text gives nullopt, so callers test for
// emptiness first where a blank amount is allowed.
std::optional<double> ConvertirMontant(const QString& texte) {
  QString t = texte.trimmed();
  // Besides the plain blank, the no-break and narrow no-break spaces, which French number formats
  // put between thousands.
  for (QChar blanc : {QChar(u' '), QChar(0x00A0), QChar(0x202F)}) t.remove(blanc);
  t.replace(u',', u'.');
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const double valeur = t.toDouble(&ok);
  if (!ok || !std::isfinite(valeur) || std::abs(valeur) > kMontantMaximal) return std::nullopt;
  return valeur;
}

// A computed total brings its own leading blank, so "Facture" and " 120" are separated by two
// blanks; a total typed as "120" gives one.
QString TexteEvenement(const QString& type, const QString& totalTTC, const QString& devise) {
  return QStringLiteral("Saisie élément financier :\r\n") + type + u' ' + totalTTC + u' ' + devise;
}

// Every refusal returns before the write, with the reason in issue and the amounts as far as they
// were completed.
ResultatSaisie Enregistrer(Base& base, const SaisieRapide& saisie) {
  ResultatSaisie resultat;
  resultat.totalHT = saisie.totalHT;
  resultat.totalTTC = saisie.totalTTC;
  // Tested before the type and the company, so a form lacking both amount and type reports
  // MontantManquant instead of ending silently.
  if (TraitementChaines::NombreEnTete(saisie.totalTTC) + TraitementChaines::NombreEnTete(saisie.totalHT) == 0) {
    resultat.issue = IssueSaisie::MontantManquant;
    return resultat;
  }
  // issue still holds its default, SansEffet.
  if (saisie.typeDocument.isEmpty() || saisie.numSoc == 0) return resultat;
  // Each amount given is a number a document can hold.
  for (const QString* montant : {&saisie.totalHT, &saisie.totalTTC})
    if (!montant->trimmed().isEmpty() && !ConvertirMontant(*montant)) {
      resultat.issue = IssueSaisie::MontantIncorrect;
      return resultat;
    }
  if (!Habilitation(Droit::CreationEvenements)) {
    resultat.issue = IssueSaisie::DroitsInsuffisants;
    return resultat;
  }

  // The rate is a percentage: 20 gives the factor 1 + 20/100 = 1.2.
  const double taux = Montants::ValeurArrondie(Principale::Texte(QStringLiteral("TVA")));
  // Only an empty total is computed: "100" at 20 % gives " 120". When both were typed, neither
  // block runs and both stay as typed, even if they disagree with the rate.
  if (resultat.totalTTC.isEmpty() && !resultat.totalHT.isEmpty()) {
    const std::optional<double> ht = ConvertirMontant(resultat.totalHT);
    if (!ht) {
      resultat.issue = IssueSaisie::MontantIncorrect;
      return resultat;
    }
    // The net amount may be within the limit and the total beyond it: 900000000000 at 20 % gives
    // 1080000000000.
    if (std::abs(*ht * (1 + taux / 100)) > kMontantMaximal) {
      resultat.issue = IssueSaisie::MontantIncorrect;
      return resultat;
    }
    resultat.totalTTC = TexteNombre(*ht * (1 + taux / 100));
  }
  if (resultat.totalHT.isEmpty() && !resultat.totalTTC.isEmpty()) {
    const std::optional<double> ttc = ConvertirMontant(resultat.totalTTC);
    // A rate of -100 makes the factor 0, which cannot be divided by.
    if (!ttc || 1 + taux / 100 == 0) {
      resultat.issue = IssueSaisie::MontantIncorrect;
      return resultat;
    }
    resultat.totalHT = TexteNombre(*ttc / (1 + taux / 100));
  }

  const QString devise = Principale::Texte(QStringLiteral("Devise"));
  const QString utilisateur = Principale::Utilisateur();
  const QString aujourdhui = Horloge::TexteBase(QDateTime(Horloge::Aujourdhui(), QTime(0, 0)));
  // Serves both TotalHT and Montant1: the document has a single article line of quantity 1, which
  // must add up to its total.
  const double ht = Montants::ValeurArrondie(resultat.totalHT);

  QList<ColonneInitiale> colonnes = ColonnesInitiales(base);
  // Replaces the starting value whatever the letter case of the column; a name absent from the
  // table is appended and goes to the write as well.
  auto definir = [&colonnes](const QString& nom, const QVariant& valeur) {
    for (ColonneInitiale& c : colonnes)
      if (c.nom.compare(nom, Qt::CaseInsensitive) == 0) {
        c.valeur = valeur;
        return;
      }
    colonnes.append({nom, valeur});
  };
  definir(QStringLiteral("NumSoc"), saisie.numSoc);
  definir(QStringLiteral("TypeDocument"), saisie.typeDocument);
  definir(QStringLiteral("TotalHT"), ht);
  definir(QStringLiteral("TotalTTC"), Montants::ValeurArrondie(resultat.totalTTC));
  definir(QStringLiteral("Conditions"), QStringLiteral("A reception"));
  definir(QStringLiteral("Utilisateur"), utilisateur);
  definir(QStringLiteral("DateCreation"), aujourdhui);
  definir(QStringLiteral("Montant1"), ht);
  definir(QStringLiteral("Quantite1"), 1.0);
  definir(QStringLiteral("Article1"), QStringLiteral("Saisie rapide"));
  definir(QStringLiteral("TVA1"), taux);
  definir(QStringLiteral("Devise"), devise);
  definir(QStringLiteral("DateReglement"), QVariant());
  // Other types keep the starting value of Etat.
  if (saisie.typeDocument == u"Facture") definir(QStringLiteral("Etat"), QStringLiteral("Non réglé"));
  // A quick entry holds no invoice number: only numbered documents are kept
  // apart by the unique index of numbers.
  if (Contient(colonnes, QStringLiteral("Numero"))) definir(QStringLiteral("Numero"), QVariant());

  EcritureFinance::Document document;
  document.numSoc = saisie.numSoc;
  document.utilisateur = utilisateur;
  document.ligneJournal = TexteEvenement(saisie.typeDocument, resultat.totalTTC, devise);
  for (const ColonneInitiale& c : std::as_const(colonnes)) document.valeurs.append({c.nom, c.valeur});
  const EcritureFinance::Resultat ecrit = EcritureFinance::Ecrire(base, document);
  if (!ecrit.ecrit) {
    resultat.issue = IssueSaisie::EchecEcriture;
    resultat.erreur = EcritureFinance::TexteEchec(ecrit);
    return resultat;
  }
  resultat.numFinance = ecrit.num;
  resultat.numEvenement = ecrit.numEvenement;
  resultat.issue = IssueSaisie::Enregistree;
  return resultat;
}

// The feed line is for the three proposal types only, matched with exact case; the processes are
// triggered for every type, invoices and credit notes included.
void Annoncer(const SaisieRapide& saisie) {
  const QString& type = saisie.typeDocument;
  if (type.contains(u"Devis") || type.contains(u"Bon de commande") || type.contains(u"Proposition commerciale"))
    Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::EcrireLog,
                      QString(QStringLiteral("Nouvelle proposition commerciale (") + saisie.raisonSociale + u')'));
  DeclencherProcessus(Declencheur::ElementFinancier, {saisie.numSoc, 0, type});
}

}  // namespace Finances
