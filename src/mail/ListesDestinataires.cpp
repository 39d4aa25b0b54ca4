/*
 * Proposes a company's contacts as recipients and keeps a comma-separated address field in step
 * with their tick boxes. Entries have one written form, made by Entree, and the field is searched
 * for that exact text, so a changed form would no longer be found or removed.
 */
#include "mail/ListesDestinataires.h"

#include "core/Base.h"

namespace ListesDestinataires {

namespace {

const QString Separateur = QStringLiteral(", ");

// Removes an unticked entry: with its separator when " " + field holds the
// entry followed by one, else every occurrence of the entry alone.
void Retirer(QString& champ, const QString& entree) {
  const QString avecSeparateur = entree + Separateur;
  if (QString(u' ' + champ).contains(avecSeparateur)) champ.remove(avecSeparateur);
  else champ.remove(entree);
}

}  // namespace

QString Entree(const QString& nom, const QString& prenom, const QString& email) {
  return nom + u' ' + prenom + u'<' + email + u'>';
}

bool Contient(const QString& texte, const QString& email) {
  // An empty address counts as present in any text that is not empty, so such a contact is
  // proposed only while all the fields are empty.
  if (email.isEmpty()) return !texte.isEmpty();
  return texte.contains(email);
}

std::optional<QStringList> ContactsProposes(Base& base, const QString& numSoc, const QStringList& textes) {
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Nom, Prenom, Email FROM Contacts WHERE NumSoc = ?"), {numSoc.trimmed().toLongLong()});
  if (!lignes.EstOuvert()) return std::nullopt;
  QStringList entrees;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    const QVariant email = lignes.Champ(2);
    if (email.isNull()) continue;
    const QString adresse = email.toString();
    bool present = false;
    for (const QString& texte : textes) present = present || Contient(texte, adresse);
    if (!present) entrees << Entree(lignes.Texte(0), lignes.Texte(1), adresse);
  }
  // A reading error discards the entries gathered so far: nullopt means failure, an empty list
  // that nobody is left to propose.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return entrees;
}

QString AdresseDeLigne(const QString& ligne) {
  const qsizetype debut = ligne.indexOf(u'<');
  if (debut < 0) return QString();
  const qsizetype fin = ligne.indexOf(u'>', debut + 1);
  // Without a closing ">" the rest of the line is taken.
  return fin < 0 ? ligne.mid(debut + 1) : ligne.mid(debut + 1, fin - debut - 1);
}

std::optional<QString> SocieteDeAdresse(Base& base, const QString& adresse) {
  const ValeurLue numSoc = base.Valeur(QStringLiteral("SELECT NumSoc FROM Contacts WHERE Email = ? LIMIT 1"), {adresse});
  // An unknown address and a contact without a company give the same answer.
  if (!numSoc.Trouvee() || numSoc.valeur.isNull()) return std::nullopt;
  return numSoc.valeur.toString();
}

// Replaces what is being typed after the last separator: "x; AC" with line L gives "x, L". A field
// without a separator is replaced whole.
QString AjouterAuChamp(const QString& champ, const QString& ligne) {
  if (!champ.contains(u';') && !champ.contains(u',')) return ligne;
  QString liste = champ;
  liste.replace(u';', u',');
  return liste.left(liste.lastIndexOf(u',') + 1) + u' ' + ligne;
}

// Returns the field after a click on line i, whose new tick must already be in etat.coches, except
// for the Tous line, which is toggled here through etat.tous.
QString Cocher(EtatCoches& etat, int i, const QString& champ) {
  QString f = champ;
  const bool avecTous = !etat.lignes.isEmpty() && etat.lignes.first() == Tous;
  if (avecTous) {
    const int n = int(etat.lignes.size());
    if (i == 0) {
      etat.tous = !etat.tous;
      for (int k = 1; k < n; ++k) etat.coches[k] = etat.tous;
    } else if (etat.tous) {
      // One line changed while all were ticked, so the Tous line no longer holds.
      etat.tous = false;
      etat.coches[0] = false;
    } else {
      bool toutes = true;
      for (int k = 1; k < n; ++k) toutes = toutes && etat.coches[k];
      if (toutes) {
        etat.coches[0] = true;
        etat.tous = true;
      }
    }
    if (!f.isEmpty()) {
      // Ends the last entry with a separator like the others, the form Retirer looks for; the
      // surplus one is cut off at the end. "A" with B ticked goes through "A, B, " to "A, B".
      f += Separateur;
      for (int k = 1; k < n; ++k) {
        const QString& entree = etat.lignes.at(k);
        const bool present = QString(u' ' + f).contains(entree);
        if (etat.coches[k] && !present) f += entree + Separateur;
        else if (!etat.coches[k] && present) Retirer(f, entree);
      }
    } else {
      for (int k = 1; k < n; ++k)
        if (etat.coches[k]) f += etat.lignes.at(k) + Separateur;
    }
  } else if (i == 0 && !etat.lignes.isEmpty() && !etat.lignes.first().isEmpty()) {
    const QString& entree = etat.lignes.first();
    if (f.isEmpty()) f = etat.coches[0] ? entree : QString();
    else if (etat.coches[0]) f += Separateur + entree;
    else Retirer(f, entree);
  }
  if (f.size() >= 2 && f.endsWith(Separateur)) f.chop(2);
  return f;
}

}  // namespace ListesDestinataires
