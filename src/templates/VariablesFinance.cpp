/*
 * Fills a document's variables from one row of the Finance table. RemplacerInfosFinance settles
 * the company, opens the database and lets ChoisirRangee pick the row; it then merges the discount
 * percentage, the row's columns, the computed line amounts and finally the references and company
 * block. The company card on screen serves as the default company and spares queries when it shows
 * the right one. Without a usable row the document is left untouched.
 */
#include "templates/VariablesFinance.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Formats.h"
#include "core/MessageBox.h"
#include "sales/NomsVentes.h"
#include "templates/CibleFusion.h"
#include "templates/NomsModeles.h"
#include "templates/SourcesFusion.h"

namespace ModelBinder {

namespace {

const QString kQuestionFinance =
    QStringLiteral("Ce modèle fait référence à un élément financier. Souhaitez-vous en créer un pour ce contact ?");
const QString kCrLf = QStringLiteral("\r\n");

const SocieteAffichee& Carte() { return Contexte::Societe(); }

// A value of the row as a number; a null or non-numeric value counts as 0.
double Nombre(const Enregistrements& ligne, const QString& colonne) {
  const int index = ligne.IndexChamp(colonne);
  // A column the row does not have also counts as 0, so the numbered line columns can be read
  // without checking them first.
  if (index < 0) return 0;
  const QVariant valeur = ligne.Champ(index);
  bool ok = false;
  const double nombre = valeur.isNull() ? 0 : valeur.toDouble(&ok);
  return ok ? nombre : 0;
}

bool EstNumerique(const QVariant& valeur) {
  // The stored type decides, not whether the value converts: a text "0" is not numeric here and so
  // stays visible in ValeurColonne, where a number 0 becomes empty.
  switch (valeur.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

bool EstColonneMontant(const QString& colonne) {
  // Wider than EstMontantEditeur for the tax columns: "TVA1" matches here because "TVA" is
  // searched anywhere in the name.
  return colonne == u"Remise" || colonne.contains(u"Montant") || colonne.contains(u"Total") || colonne.contains(u"TVA");
}

// A column as its variable: empty for no value or a numeric 0, an amount
// for the amount columns, else its text.
QString ValeurColonne(const QString& colonne, const QVariant& valeur) {
  if (!valeur.isValid() || valeur.isNull()) return QString();
  if (EstNumerique(valeur)) {
    if (valeur.toDouble() == 0) return QString();
    if (EstColonneMontant(colonne)) return SourcesFusion::Montant(valeur.toDouble());
  }
  return SourcesFusion::TexteValeur(valeur).value_or(QString());
}

// Name, address lines and town of the company: from the card when it shows
// that company, else from its row.
QString BlocSociete(Base& base, qint64 societe) {
  // The order matters: the block is assembled by position, 0 to 4. A missing row still yields five
  // empty texts, so those positions stay valid, and an empty address line remains as an empty line
  // in the block.
  static const QStringList champs{QStringLiteral("RaisonSociale"), QStringLiteral("Adresse1"),
                                  QStringLiteral("Adresse2"), QStringLiteral("CP"), QStringLiteral("Ville")};
  QStringList valeurs;
  if (Carte().Montre(societe)) {
    for (const QString& champ : champs) valeurs << Carte().Texte(champ);
  } else {
    Enregistrements ligne = base.OuvrirEnregistrements(
        QStringLiteral("SELECT RaisonSociale, Adresse1, Adresse2, CP, Ville FROM Societes WHERE Num = ?"), {societe});
    for (const QString& champ : champs) valeurs << (ligne.EstOuvert() && !ligne.EstFin() ? ligne.Texte(champ) : QString());
  }
  return valeurs.at(0) + kCrLf + valeurs.at(1) + kCrLf + valeurs.at(2) + kCrLf + valeurs.at(3) + u' ' + valeurs.at(4);
}

QString NomSociete(Base& base, qint64 societe) {
  if (Carte().Charge() && Carte().Num() == societe) return Carte().RaisonSociale();
  return base.Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {societe}).valeur.toString();
}

const QString kSelection = QStringLiteral("SELECT * FROM Finance WHERE ");
// The newest row wins, and the higher Num decides between rows with the same creation date.
const QString kPlusRecent = QStringLiteral(" ORDER BY DateCreation DESC, Num DESC LIMIT 1");

Enregistrements Rangee(Base& base, const QString& filtre, qint64 cle) {
  return base.OuvrirEnregistrements(kSelection + filtre + kPlusRecent, {cle});
}

// The row the variables come from; closed or at its end when there is none.
Enregistrements ChoisirRangee(Base& base, qint64 societe, qint32 numFinance) {
  // A number above 0 designates one financial document; otherwise the company's documents are
  // candidates and the newest is taken.
  const QString filtre = numFinance > 0 ? QStringLiteral("Num = ?") : QStringLiteral("NumSoc = ?");
  const qint64 cle = numFinance > 0 ? qint64(numFinance) : societe;
  // The type preference depends on the template chosen in that screen, so without the screen the
  // row is taken by the filter alone.
  if (!Fenetres::FormChargee(NomsModeles::FormNewModeles::Nom)) return Rangee(base, filtre, cle);

  const bool facture = SourcesFusion::ModeleFacture(
      BoitesEcrans::Lire(Fenetres::Instance(NomsModeles::FormNewModeles::Nom), NomsModeles::FormNewModeles::Modele));
  Enregistrements rangee =
      Rangee(base, SourcesFusion::ConditionTypeDocument(facture) + QStringLiteral(" AND ") + filtre, cle);
  if (rangee.EstOuvert() && !rangee.EstFin()) return rangee;
  // Nothing of the preferred type was found, so the type condition is dropped and the company's
  // newest document is taken, whatever its type.
  rangee = Rangee(base, QStringLiteral("NumSoc = ?"), societe);
  // The offer below is made only when the query worked and found no row; a query that failed to
  // open returns at once, since it does not prove that the company has no document.
  if (!rangee.EstOuvert() || !rangee.EstFin()) return rangee;
  if (AfficherMessage(kQuestionFinance, 1) == Reponse::Ok)
    SourcesFusion::OuvrirEditeurFinanceEtAttendre(NomSociete(base, societe));
  return rangee;
}

}  // namespace

const QRegularExpression& MotsRemise() {
  // Blanks between the two words, or a line or paragraph break with the
  // blanks around it.
  static const QRegularExpression mots(
      QStringLiteral("Remise(?:[ \\t\\x{A0}]+|[ \\t\\x{A0}]*(?:\\r?\\n|\\x{2028}|\\x{2029})[ \\t\\x{A0}]*)exceptionnelle"),
      QRegularExpression::CaseInsensitiveOption);
  return mots;
}

void RetirerMotsRemise(CibleFusion& document) {
  // The zero pattern needs two zeros before the percent sign: "00 %", "0,00 %" and "00.00 %" go,
  // while "0 %" stays. Each match becomes a blank, so the words around it do not run together.
  const QRegularExpression& mots = MotsRemise();
  // A zero percentage on its own: not the end of "100 %" or "20,00 %".
  static const QRegularExpression zero(QStringLiteral("(?<![0-9.,])(?:0+[.,])?00 %"));
  document.RemplacerTexte(mots, QStringLiteral(" "));
  document.RemplacerTexte(zero, QStringLiteral(" "));
}

void RemplacerInfosFinance(CibleFusion& document, qint32 numSoc, qint32 numFinance, const FournisseurBase& fournisseur) {
  qint64 societe = numSoc;
  // A company number below 1 means that none was given, and the card's number is used; if that
  // text is not a number, nothing is merged.
  if (societe < 1) {
    bool ok = false;
    societe = Carte().Texte(QStringLiteral("Num")).toLongLong(&ok);
    if (!ok) return;
  }
  // A supplied provider takes precedence over opening the database here, and the shared pointer
  // keeps the connection alive until the last query below.
  const std::shared_ptr<Base> base = fournisseur ? fournisseur() : OuvrirBase();
  if (!base) return;
  Enregistrements ligne = ChoisirRangee(*base, societe, numFinance);
  if (!ligne.EstOuvert() || ligne.EstFin()) return;

  const double remise = Nombre(ligne, QStringLiteral("Remise"));
  const double ttc = Nombre(ligne, QStringLiteral("TotalTTC"));
  // The share is taken on the amount before discount: a Remise of 20 with a TotalTTC of 80 gives
  // 20 / 100 = 0.2 for the percent pattern. The second test prevents a division by zero when the
  // two cancel out, such as 50 and -50.
  document.MergeField(QStringLiteral("Pourcentage"), remise != 0 && remise + ttc != 0
                                                         ? Formats::Nombre(remise / (remise + ttc), QStringLiteral("00.00 %"))
                                                         : QString());
  // Before the values go in, so that a merged percentage is not taken for
  // the zero one.
  if (remise == 0) RetirerMotsRemise(document);
  // The first two columns are skipped by position, and the others are merged under their own
  // names. As the query selects *, the column order of the table matters here, and a column added
  // after those two becomes a variable by itself.
  for (int i = 2; i < ligne.NombreChamps(); ++i) {
    const QString colonne = ligne.NomChamp(i);
    document.MergeField(colonne, ValeurColonne(colonne, ligne.Champ(i)));
  }

  double tva = 0;
  double ht[6] = {};
  double taux[6] = {};
  for (int k = 1; k <= 6; ++k) {
    const QString n = QString::number(k);
    // Columns are numbered from 1 and the arrays from 0. With Montant1 = 100, Quantite1 = 3 and
    // TVA1 = 20, ht[0] is 300 and the line adds 60 to tva.
    ht[k - 1] = Nombre(ligne, QStringLiteral("Montant") + n) * Nombre(ligne, QStringLiteral("Quantite") + n);
    taux[k - 1] = Nombre(ligne, QStringLiteral("TVA") + n);
    if (k <= 5) tva += ht[k - 1] * taux[k - 1] / 100;
  }
  document.MergeField(QStringLiteral("TVA"), SourcesFusion::Montant(tva));
  // An amount is written only above 0, so document lines that were not filled in leave empty text
  // instead of a zero.
  for (int k = 1; k <= 6; ++k)
    document.MergeField(QStringLiteral("PUHT%1").arg(k), ht[k - 1] > 0 ? SourcesFusion::Montant(ht[k - 1]) : QString());
  for (int k = 1; k <= 6; ++k) {
    // Continuing the same figures: 300 + 20 / 100 * 300 = 360 for TTC1.
    const double montant = ht[k - 1] + taux[k - 1] / 100 * ht[k - 1];
    document.MergeField(QStringLiteral("TTC%1").arg(k), montant > 0 ? SourcesFusion::Montant(montant) : QString());
  }

  // Read from the row rather than from societe, because a row chosen by its own number may belong
  // to another company; Ref and the address block must name that one. Company 12 and document 345
  // give the Ref "12-345".
  const qint64 societeDocument = ligne.Entier(QStringLiteral("NumSoc"));
  document.MergeField(QStringLiteral("Reference"), ligne.Texte(QStringLiteral("Reference")));
  document.MergeField(QStringLiteral("Ref"),
                      QStringLiteral("%1-%2").arg(societeDocument).arg(ligne.Entier(QStringLiteral("Num"))));
  document.MergeField(QStringLiteral("Soc"), BlocSociete(*base, societeDocument));
}

}  // namespace ModelBinder
