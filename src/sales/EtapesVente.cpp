/*
 * Turns the shared stage text into what the deals screen shows. Lire cuts the text into entries,
 * InitEtapes fills a Bande from them, and Disposer computes positions from a stage count such as
 * the one in that strip. For the pop-up panel, OuvrirPanneau decides on opening, LireDetail
 * fetches the event, and the two Gauche functions place the panel and its picture. Apart from the
 * default text and the event query, the functions work on their arguments alone.
 */
#include "sales/EtapesVente.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "sales/SuiviAffaire.h"

#include <QLocale>
#include <QStringList>

namespace EtapesVente {

QString TexteParDefaut() {
  return QStringLiteral(
      "Qualification contact/société;99;2;1;Système ;Creation auto,Création société|"
      "Présentation du produit/service;;15;1;Agent       ;Appel vers le,Envoi E-mail|"
      "Etablissement d'une proposition commerciale;;60;11;Agent       ;Saisie élément financier|"
      "Réponse sur proposition commerciale;;70;25;Prospect ;analyse:reponse|"
      "Courrier/email remerciement;;100;0;Système ;Envoi auto. d'un E-mail|;;;;;|;;;;;|;;;;;|");
}

void AssurerTexteParDefaut() {
  // Only an empty text is replaced, so stages the firm has already defined are kept.
  if (Principale::Public.Texte(kCle).isEmpty()) Principale::Public.DefinirTexte(kCle, TexteParDefaut());
}

QList<Entree> Lire(const QString& texte) {
  QList<Entree> entrees;
  const QStringList morceaux = texte.split(u'|');
  // The bound of eight drops the empty piece after the last "|" of a full text, and keeps the
  // indexes used by InitEtapes inside its arrays.
  for (int i = 0; i < kPositions && i < morceaux.size(); ++i) {
    const QStringList champs = morceaux[i].split(u';');
    auto champ = [&champs](int n) { return n < champs.size() ? champs[n] : QString(); };
    entrees.append({champ(0), champ(1), champ(2), champ(3), champ(4), champ(5)});
  }
  return entrees;
}

void InitEtapes(const QString& texte, Bande& bande) {
  if (texte.isEmpty()) return;
  for (Position& position : bande.positions) position.legendeCase = kRealise;
  bande.reussiteEtape.fill(0);
  bande.nbEtapes = 0;
  const QList<Entree> entrees = Lire(texte);
  for (int i = 0; i < entrees.size(); ++i) {
    const Entree& entree = entrees[i];
    Position& position = bande.positions[i];
    position.legende = QString(entree.libelle).replace(u'/', u' ');
    position.auteur = entree.auteur;
    position.detect = entree.detect;
    bande.reussiteEtape[i] = int(TraitementChaines::NombreEnTete(entree.reussite));
    // Trimmed because the actor is stored with trailing blanks, as "Prospect ".
    if (entree.auteur.trimmed() == u"Prospect") position.legendeCase = kConstate;
    if (!entree.libelle.isEmpty()) ++bande.nbEtapes;
  }
}

Disposition Disposer(int largeurFenetre, int gauchePremiere, int nbEtapes, int pasPrecedent) {
  Disposition d;
  // With a width of 15000, a first bar at 600 and 5 stages, the step is 14400 / 5 - 150 = 2730.
  // The second bar then starts at 3330, is 2580 wide and has its box at 3430. The test on nbEtapes
  // also avoids a division by zero.
  d.pas = nbEtapes > 0 ? (largeurFenetre - gauchePremiere) / nbEtapes - 150 : pasPrecedent;
  for (int i = 0; i < kPositions; ++i) {
    d.visible[i] = i < nbEtapes;
    if (!d.visible[i]) continue;
    d.gauche[i] = gauchePremiere + i * d.pas;
    d.largeur[i] = d.pas - 150;
    d.gaucheCase[i] = d.gauche[i] + 100;
  }
  return d;
}

int HauteurFenetre(int hauteurPrincipale, int hauteurBarreOutils, int hauteurBasDePage, int hauteurConception) {
  if (hauteurPrincipale <= 5000) return hauteurConception;
  return hauteurPrincipale - hauteurBarreOutils - hauteurBasDePage - 400;
}

QString DateDebutListes(const QDate& aujourdhui) {
  // The last seven characters are "MM/yyyy": on 15/05/2026 the date 90 days earlier is 14/02/2026,
  // which gives "01/02/2026".
  return QStringLiteral("01/") + aujourdhui.addDays(-90).toString(QStringLiteral("dd/MM/yyyy")).right(7);
}

bool OuvrirPanneau(const QString& numItemEvt, int index, int etapeSurvolee) {
  return TraitementChaines::NombreEnTete(numItemEvt) > 0 && index != etapeSurvolee;
}

int GauchePanneau(int gaucheLibelle, int largeurPanneau, int largeurFenetre) {
  // A label at 9000 with a panel of 4000 in a window of 12000 would end at 13000, so the panel
  // moves to 7800.
  if (gaucheLibelle + largeurPanneau > largeurFenetre) return largeurFenetre - largeurPanneau - 200;
  return gaucheLibelle;
}

// Undoes the shift of GauchePanneau so that the picture stays under its label: 300 for an unmoved
// panel, 1500 for a label at 9000 and a panel at 7800.
int GaucheImage(int gaucheLibelle, int gauchePanneau) { return gaucheLibelle - gauchePanneau + 300; }

QString LigneDate(const QDateTime& dateEvenement, const QString& utilisateur) {
  // The locale is fixed so that day and month names are French whatever the workstation's
  // settings.
  const QLocale francais(QLocale::French, QLocale::France);
  return QStringLiteral("Le ") + francais.toString(dateEvenement.date(), QStringLiteral("dddd dd MMMM yyyy")) +
         QStringLiteral(" par ") + utilisateur + QStringLiteral("\r\n\r\n");
}

std::optional<DetailEtape> LireDetail(Base& base, const QString& numItemEvt) {
  const qint64 num = qint64(TraitementChaines::NombreEnTete(numItemEvt));
  if (num <= 0) return std::nullopt;
  Enregistrements ligne = base.OuvrirEnregistrements(
      QStringLiteral("SELECT DateEvenement, Utilisateur, Detail FROM Evenements WHERE Num = ?"), {num});
  if (!ligne.EstOuvert() || ligne.EstFin()) return std::nullopt;
  const std::optional<QDateTime> date = Dates::LireDate(ligne.Texte(QStringLiteral("DateEvenement")));
  DetailEtape detail;
  // An unreadable date does not hide the event: an invalid date is passed on and the text is still
  // returned.
  detail.date = LigneDate(date.value_or(QDateTime()), ligne.Texte(QStringLiteral("Utilisateur")));
  detail.texte = SuiviAffaire::NettoyerTexteSuivi(ligne.Texte(QStringLiteral("Detail")));
  return detail;
}

}  // namespace EtapesVente
