// The company a free text speaks of: a name after a civility, a link word or
// a verb, looked up among the companies and the contacts.

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/IndexNomsSocietes.h"
#include "core/Logs.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "events/LectureTexte.h"
#include "events/ModEvenements.h"

#include <QStringList>

namespace {

const QString kMarqueReponse = QStringLiteral(" écrit :");
// Words after which the next word may be a name, each between blanks.
const QString kMotsMarqueurs = QStringLiteral(" MONSIEUR MADAME MR MME M MLLE MLE MELLE SOCIETE SOC RPL AVEC CHEZ AU A ");

bool JamaisUnNom(const QString& mot) {
  return mot == u"avec" || mot == u"vous" || mot == u"un" || mot == u"une" || mot == u"à";
}

// The text after a quote header. The program's own header ("... vous écrit :"
// or "... vous avez écrit :") is followed by its line end alone, which goes
// with it; a mail reply's header ("... a écrit :") loses three more
// characters, the line end and the quote sign of the first quoted line.
QString ApresEntete(const QString& texte) {
  const qsizetype position = texte.indexOf(kMarqueReponse);
  if (position < 0) return texte;
  const QString avant = texte.left(position);
  const bool enteteDuProgramme = avant.endsWith(QStringLiteral(" vous")) || avant.endsWith(QStringLiteral(" vous avez"));
  qsizetype suite = position + kMarqueReponse.size();
  if (enteteDuProgramme && texte.mid(suite, 2) == u"\r\n")
    suite += 2;
  else
    suite += 3;
  return texte.mid(suite);
}

// Looks up one candidate; -1 when nothing matches, nullopt when a query
// failed.
std::optional<int> ChercherCandidat(Base& base, const QString& nom, const QString& mot, const QString& motSuivant,
                                    bool suivantPermis) {
  Enregistrements societes =
      base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? COLLATE NOCASE LIMIT 1"), {nom});
  if (!societes.EstOuvert()) return std::nullopt;
  if (!societes.EstFin()) return int(societes.Entier(QStringLiteral("Num")));
  societes.Fermer();

  Enregistrements contacts = base.OuvrirEnregistrements(
      QStringLiteral("SELECT NumSoc FROM Contacts WHERE Nom = ? COLLATE NOCASE OR Prenom = ? COLLATE NOCASE"), {nom, nom});
  if (!contacts.EstOuvert()) return std::nullopt;
  int dernier = -1;
  int nombre = 0;
  for (; !contacts.EstFin(); contacts.Suivant()) {
    dernier = int(contacts.Entier(QStringLiteral("NumSoc")));
    ++nombre;
  }
  if (contacts.Erreur().EstErreur()) return std::nullopt;
  contacts.Fermer();
  if (nombre > 0) {
    if (nombre > 1 && suivantPermis) {
      const QVariant precis = base.Valeur(QStringLiteral("SELECT NumSoc FROM Contacts WHERE Prenom = ? COLLATE NOCASE "
                                                         "AND Nom = ? COLLATE NOCASE LIMIT 1"),
                                          {nom, motSuivant})
                                  .valeur;
      if (precis.isValid() && !precis.isNull()) return precis.toInt();
    }
    return dernier;
  }

  // The word itself anywhere in a company name, or at the start of a
  // contact's name; the user's text is matched literally. The start is
  // first narrowed on the index of names when the word is plain ASCII, whose
  // case the index ignores as LIKE does.
  const QString litteral = TraitementChaines::MotifLike(mot);
  QString debutNom = QStringLiteral("Nom LIKE ? ESCAPE '\\'");
  QVariantList parametres{QString(u'%' + litteral + u'%')};
  bool ascii = !mot.isEmpty();
  for (const QChar c : mot) ascii = ascii && c.unicode() < 0x7f;
  if (ascii) {
    QString haut = mot;
    haut.back() = QChar(haut.back().unicode() + 1);
    debutNom.prepend(QStringLiteral("Nom >= ? AND Nom < ? AND "));
    parametres << mot << haut;
  }
  parametres << QString(litteral + u'%');
  // The name part goes through the trigram index of the folded names when
  // the word is long enough for it, the name itself deciding; the first
  // company in the order of names, as reading the index of names gives it.
  QVariantList parametresIndex;
  const QString nums = IndexNomsSocietes::NumsContenant(IndexNomsSocietes::Colonnes::Nom, mot, parametresIndex);
  const QString surNom = nums.isEmpty() ? QStringLiteral("RaisonSociale LIKE ? ESCAPE '\\'")
                                        : QStringLiteral("(Num IN (") + nums +
                                              QStringLiteral(") AND RaisonSociale LIKE ? ESCAPE '\\')");
  parametres = parametresIndex + parametres;
  Enregistrements approche = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Societes WHERE ") + surNom +
          QStringLiteral(" OR Num IN (SELECT NumSoc FROM Contacts WHERE ") + debutNom +
          QStringLiteral(") ORDER BY RaisonSociale, Num LIMIT 1"),
      parametres);
  if (!approche.EstOuvert()) return std::nullopt;
  if (!approche.EstFin()) return int(approche.Entier(QStringLiteral("Num")));
  if (approche.Erreur().EstErreur()) return std::nullopt;
  return -1;
}

}  // namespace


int TrouverSocieteDansTexte(const QString& texte) {
  QString reste = ApresEntete(texte);
  reste.replace(u',', u' ');
  QStringList mots = QString(QStringLiteral("   ") + reste).split(u' ');
  const qsizetype n = mots.size() - 1;
  int resultat = -1;
  std::shared_ptr<Base> base;
  for (qsizetype i = 0; i < n; ++i) {
    const QString candidat = mots.at(i + 1);
    if (LectureTexte::NombreEnTete(candidat) == 0 && candidat.size() > 3) {
      mots[i] = TraitementChaines::NormaliserTexte(mots.at(i));
      const QString& avant = mots.at(i);
      const bool apresMarqueur = kMotsMarqueurs.contains(u' ' + avant + u' ') || avant.endsWith(QStringLiteral("ER")) ||
                                 avant.endsWith(QStringLiteral("EZ"));
      if (apresMarqueur && !JamaisUnNom(candidat)) {
        QString nom = candidat;
        const QString majuscules = candidat.toUpper();
        if ((majuscules == u"JEAN" || majuscules == u"MARIE") && i + 2 <= n) nom = candidat + u'-' + mots.at(i + 2);
        if (!base) base = OuvrirBase();
        if (!base) return -1;
        const std::optional<int> trouve =
            ChercherCandidat(*base, nom, candidat, LectureTexte::Mot(mots, i + 2), i + 2 < n);
        if (!trouve) {
          Logs::LogErreur(QStringLiteral("TrouverSocieteDansTexte"), base->DerniereErreur().code, base->DerniereErreur().description);
          return resultat;
        }
        resultat = *trouve;
      }
    }
    if (resultat > 0 || i > 10) break;
  }
  return resultat;
}
