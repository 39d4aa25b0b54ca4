/*
 * Turns pasted text into contacts, and into companies where needed. Integrer has Nettoyer cut the
 * text into words, takes those holding an "@" one after another, derives a company key from the
 * domain or else from the part before the "@", and looks up the address, then the company. The
 * steps for one word depend on each other: the company's number must be known before its contact
 * and its history event can be written. NomsDepuisPartie supplies the contact's names, and the
 * blank column lists are read once before the loop.
 */
#include "import/ListeEmails.h"

#include "core/JournalEvenements.h"
#include "core/Base.h"
#include "core/Horloge.h"
#include "core/TraitementChaines.h"
#include "import/LignesVierges.h"

#include <QMap>

namespace ListeEmails {

namespace {

using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserTexte;
using LignesVierges::Colonne;
using LignesVierges::ColonnesVierges;
using LignesVierges::InsererVierge;

// An index past the end gives false, so a text that is too short fails the test instead of being
// read out of range. The comparison respects case: callers pass text in capitals.
bool HorsDe(const QString& texte, int index, QStringView liste) {
  return index < texte.size() && !liste.contains(texte.at(index));
}

}  // namespace

Noms NomsDepuisPartie(const QString& partie) {
  QString texte = partie;
  texte.replace(u'.', u' ').replace(u'_', u' ');
  // Only the first blank separates the names: "jean.paul.dupont" is cut into "jean" and "paul
  // dupont".
  if (const qsizetype blanc = texte.indexOf(u' '); blanc >= 0)
    return {NomPropre(texte.left(blanc)), NomPropre(texte.mid(blanc + 1))};
  const QString u = texte.toUpper();
  constexpr QStringView kVoyelles = u"AEIOUY";
  constexpr QStringView kVoyellesHRL = u"AEIOUYHRL";
  // Two initials need a J, then no vowel, then neither a vowel nor H, R or L. "jpdupont" passes
  // with J, P, D; "jphilippe" fails on its H and falls to the next test, which cuts it into "J."
  // and "PHILIPPE".
  if (!u.isEmpty() && u.at(0) == u'J' && HorsDe(u, 1, kVoyelles) && HorsDe(u, 2, kVoyellesHRL))
    return {u.left(2) + u'.', NomPropre(u.mid(2))};
  // A second letter H, R or L is taken as part of a consonant group, not as the start of a last
  // name: "christophe" stays whole, while "jdupont" is cut after its J.
  if (HorsDe(u, 0, kVoyelles) && HorsDe(u, 1, kVoyellesHRL)) return {u.left(1) + u'.', NomPropre(u.mid(1))};
  return {QString(), u};
}

QString AvecCRLF(const QString& texte) {
  QString resultat = texte;
  // Existing pairs are first reduced to LF; otherwise the next step would turn CR LF into CR CR
  // LF.
  resultat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  resultat.replace(u'\n', QStringLiteral("\r\n"));
  return resultat;
}

QString Nettoyer(const QString& texte) {
  QString t = texte;
  // Only the pair CR LF counts as a line end here. A lone LF stays inside its word, so such text
  // must go through AvecCRLF first.
  for (const QString& separateur : {QStringLiteral(";"), QStringLiteral(","), QStringLiteral("<"), QStringLiteral(">"),
                                    QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("\r\n")})
    t.replace(separateur, QStringLiteral(" "));
  // Each pass about halves a run of blanks: 8 become 4, 2, then 1. A run of 9 becomes 5, 3, then 2
  // and leaves an empty line, which Integrer passes over for want of an "@".
  for (int passe = 0; passe < 3; ++passe) t.replace(QStringLiteral("  "), QStringLiteral(" "));
  t.replace(u' ', QStringLiteral("\r\n"));
  return t;
}

QString MessageFinal(int compte, bool tropLong) {
  return QStringLiteral("traitement terminé ") + u' ' + QString::number(compte) +
         (tropLong ? QStringLiteral(" Contacts intégrés MAIS toute la page n'a pas pu être analysée en raison de sa taille. "
                                    "Veuillez soumettre à nouveau la fin de votre document.")
                   : QStringLiteral(" Contacts intégrés"));
}

Resultat Integrer(Base& base, const QString& texte, const QString& categorie, const QString& utilisateur,
                  const std::function<void(int)>& progression) {
  Resultat resultat;
  resultat.tropLong = texte.size() > kTailleMax;
  resultat.categorie = NormaliserTexte(categorie);
  const QString maintenant = Horloge::MaintenantTexteBase();
  const QString aujourdhui = Horloge::TexteBase(QDateTime(Horloge::Aujourdhui(), QTime(0, 0)));
  const QString detail = QStringLiteral("Création du contact par copier/coller d'une liste. (") + utilisateur + u')';
  const QList<Colonne> colonnesSocietes = ColonnesVierges(base, QStringLiteral("Societes"), 1);
  // Contacts skips NumSoc as well as the key, so InsererVierge adds NumSoc from the values given
  // by ajouterContact.
  const QList<Colonne> colonnesContacts = ColonnesVierges(base, QStringLiteral("Contacts"), 2);
  for (const QString& ligne : Nettoyer(texte).split(QStringLiteral("\r\n"))) {
    if (!ligne.contains(u'@')) continue;
    QString adresse, partie, nomContact;
    if (const qsizetype barre = ligne.indexOf(u'|'); barre >= 0) {
      partie = ligne.left(barre).trimmed();
      adresse = ligne.mid(barre + 1).trimmed();
    } else {
      adresse = ligne;
      partie = NomPropre(ligne.left(ligne.indexOf(u'@'))).trimmed();
    }
    resultat.dernierEmail = adresse;
    const QString domaine = NormaliserTexte(TraitementChaines::SocieteDepuisEmail(adresse));
    const QString cle = domaine.isEmpty() ? NormaliserTexte(partie) : domaine;
    if (cle.isEmpty()) continue;
    Enregistrements contact =
        base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Contacts WHERE Email = ? LIMIT 1"), {adresse});
    // A failed lookup counts as known: passing over the address avoids creating a contact that may
    // already exist.
    const bool connu = !contact.EstFin() || contact.Erreur().EstErreur();
    contact.Fermer();
    if (connu) continue;
    if (progression) progression(resultat.compte);
    Enregistrements societe =
        base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? LIMIT 1"), {cle});
    const qint64 existante = societe.EstFin() ? 0 : societe.Entier(QStringLiteral("Num"));
    societe.Fermer();
    const Noms noms = NomsDepuisPartie(partie);
    auto ajouterContact = [&](qint64 numSoc) {
      InsererVierge(base, QStringLiteral("Contacts"), colonnesContacts,
                    {{QStringLiteral("NumSoc"), numSoc},
                     {QStringLiteral("Prenom"), noms.prenom},
                     {QStringLiteral("Nom"), noms.nom},
                     {QStringLiteral("Email"), adresse},
                     {QStringLiteral("DtMAJ"), maintenant}});
    };
    ++resultat.compte;
    // An existing company only gains the contact: it gets no history event, and dernierNumSoc
    // keeps its value.
    if (existante > 0) {
      ajouterContact(existante);
      continue;
    }
    QMap<QString, QVariant> valeurs = {{QStringLiteral("NomContact"), partie},  {QStringLiteral("Email"), adresse},
                                       {QStringLiteral("RaisonSociale"), cle},  {QStringLiteral("Categorie"), resultat.categorie},
                                       {QStringLiteral("DateCreation"), aujourdhui}, {QStringLiteral("DtMAJ"), maintenant}};
    if (!domaine.isEmpty()) valeurs.insert(QStringLiteral("SiteWeb"), QString(QStringLiteral("www.") + adresse.mid(adresse.indexOf(u'@') + 1)));
    if (!InsererVierge(base, QStringLiteral("Societes"), colonnesSocietes, valeurs)) continue;
    // Taken right after the company's insert, before the contact and the event add rows of their
    // own.
    const qint64 numSoc = base.DernierNum();
    resultat.dernierNumSoc = QString::number(numSoc);
    if (!partie.isEmpty()) ajouterContact(numSoc);
    // The creation time is written too, so that the entry reads as history
    // (its day lies before it), not as an event of unknown kind.
    JournalEvenements::Entree entree;
    entree.numSoc = numSoc;
    entree.dateEvenement = aujourdhui;
    entree.dateCreation = maintenant;
    entree.utilisateur = QStringLiteral("Reprise");
    entree.detail = detail;
    entree.dtMAJ = maintenant;
    static_cast<void>(JournalEvenements::Ajouter(base, entree));
  }
  resultat.message = MessageFinal(resultat.compte, resultat.tropLong);
  return resultat;
}

}  // namespace ListeEmails
