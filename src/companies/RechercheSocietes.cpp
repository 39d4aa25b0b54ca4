/*
 * Resolves the search text into a comma-separated list of company numbers and edits the tree nodes
 * for a search without result. Resoudre leaves its answer in the EtatListe, where
 * DerniereRecherche also lets the next call recognise a repeated text. The two node functions are
 * tied by their keys: AjouterNoeudsSansResultat creates "Internet" and "rech", and
 * AjouterResultatsInternet does nothing unless both still exist.
 */
#include "companies/RechercheSocietes.h"

#include "companies/ArbreSocietes.h"
#include "companies/ReglesListe.h"
#include "companies/RequetesListe.h"
#include "core/Base.h"
#include "core/TraitementChaines.h"
#include "core/RechercheAppelant.h"

#include <QThread>
#include <QTreeWidgetItem>
#include <charconv>
#include <cmath>

namespace RechercheSocietes {

namespace {

using namespace ReglesListe;

// Both limits are strict: "06 12 34 56 78" reads as 612345678 and is a telephone number, "1234" is
// a company number, and "10" is still searched as a name.
constexpr double kSeuilTelephone = 1000000;
constexpr double kSeuilNumero = 10;
constexpr qint64 kGrisAucune = 6316128;
constexpr qint64 kVioletInternet = 14496704;
// The same 128 in each of the three colour bytes, 8421504 in all.
constexpr qint64 kGrisDetail = 128 | 128 << 8 | 128 << 16;
// 11 pauses of 50 ms make 550 ms, cut up so that the screen can react between them.
constexpr int kPausesAvantInternet = 11;
constexpr int kPauseMs = 50;

QString TexteNombre(double nombre) {
  // The limit keeps the conversion to qint64 in range; 1234 gives "1234" with neither decimals nor
  // exponent.
  if (std::floor(nombre) == nombre && std::abs(nombre) < 1e15) return QString::number(qint64(nombre));
  return QString::number(nombre, 'g', 15);
}

// The company numbers a query gives, each followed by a comma.
void Ajouter(Base* base, const Requete& requete, QString& trouves) {
  if (!base) return;
  Enregistrements e = base->OuvrirEnregistrements(requete.sql, requete.parametres);
  const int num = e.IndexChamp(QStringLiteral("Num"));
  for (; !e.EstFin(); e.Suivant()) {
    // A 64-bit integer takes at most 20 characters with its sign. to_chars writes no final zero,
    // so the length comes from the pointer it returns.
    char chiffres[24];
    const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, e.Entier(num)).ptr;
    trouves += QLatin1StringView(chiffres, fin - chiffres);
    trouves += u',';
  }
}

QTreeWidgetItem* AjouterGroupe(ArbreSocietes& arbre, const QString& cle, const QString& texte, qint64 couleur,
                               const QString& cleEnfant, const QString& texteEnfant) {
  QTreeWidgetItem* groupe = arbre.Ajouter(QString(), cle, texte, kImageGroupe);
  if (!groupe) return nullptr;
  ArbreSocietes::DefinirCouleurTexte(*groupe, couleur);
  // The child is attached through the group's key, so the group has to be in the tree first.
  if (QTreeWidgetItem* enfant = arbre.Ajouter(cle, cleEnfant, texteEnfant))
    ArbreSocietes::DefinirCouleurTexte(*enfant, kGrisAucune);
  groupe->setExpanded(true);
  return groupe;
}

}  // namespace

QString Resoudre(Base* base, EtatListe& etat, EcranListe& ecran) {
  QString texte = ecran.TexteRecherche();
  if (texte.contains(u'\'')) {
    texte.replace(u'\'', u' ');
    ecran.DefinirTexteRecherche(texte);
  }
  const double nombre = NombreEnTete(texte);
  QString trouves;
  if (nombre > kSeuilTelephone) {
    trouves = RechercherAppelant(texte);
  } else {
    if (texte.contains(u'@')) {
      Ajouter(base, RequetesListe::SocietesParEmail(texte.trimmed()), trouves);
    } else if (nombre > kSeuilNumero) {
      // The number is taken without a query, even if no company has it. DerniereRecherche stays as
      // it was: after "Soleil", "1234" and "Soleil" again, the last search counts as repeated.
      etat.ResultatRecherche = TexteNombre(nombre);
      return texte;
    } else {
      Ajouter(base, RequetesListe::SocietesParDebutDeNom(texte), trouves);
    }
    // Compared before DerniereRecherche is overwritten below. A first search stops at the first
    // query that finds something; a repeated one runs them all and appends their results, with no
    // removal of duplicates.
    const bool repetee = texte == etat.DerniereRecherche;
    if (trouves.isEmpty() || repetee) Ajouter(base, RequetesListe::SocietesParDebutDeNomDeContact(texte), trouves);
    if (trouves.isEmpty() || repetee) Ajouter(base, RequetesListe::SocietesParNomContenu(texte, texte), trouves);
  }
  // "12,34," becomes "12,34".
  if (trouves.endsWith(u',')) trouves.chop(1);
  etat.ResultatRecherche = trouves.isEmpty() ? QStringLiteral("-1") : trouves;
  etat.DerniereRecherche = texte;
  return texte;
}

bool AjouterNoeudsSansResultat(ArbreSocietes& arbre, EcranListe& ecran, const QString& texte) {
  AjouterGroupe(arbre, QStringLiteral("Local"), QStringLiteral("Base propriétaire"), kBleu, QStringLiteral("zero"),
                QStringLiteral("aucune correspondance..."));
  ecran.Sablier(false);
  for (int i = 0; i < kPausesAvantInternet; ++i) {
    // On false the function leaves at once, without touching the tree again.
    if (!ecran.LaisserPasser()) return false;
    QThread::msleep(kPauseMs);
  }
  AjouterGroupe(arbre, QStringLiteral("Internet"),
                TraitementChaines::NomPropre(texte) + QStringLiteral(" sur Internet (Beta)"), kVioletInternet,
                QStringLiteral("rech"), QStringLiteral("Lancer la recherche..."));
  return true;
}

void AjouterResultatsInternet(ArbreSocietes& arbre, const Importations::ReponseRegistre& reponse) {
  const QString internet = QStringLiteral("Internet");
  const QString lancement = QStringLiteral("rech");
  if (!arbre.Existe(lancement) || !arbre.Existe(internet)) return;
  // Keys are numbered from 0 without gaps, so the first k with neither node ends the clean-up.
  // Either node is enough to go on, in case one of the pair is absent.
  for (int k = 0; arbre.Existe(QStringLiteral("i%1").arg(k)) || arbre.Existe(QStringLiteral("j%1").arg(k)); ++k) {
    arbre.Supprimer(QStringLiteral("i%1").arg(k));
    arbre.Supprimer(QStringLiteral("j%1").arg(k));
  }
  for (int k = 0; k < reponse.resultats.size(); ++k) {
    const Importations::ResultatRegistre& r = reponse.resultats.at(k);
    arbre.Ajouter(internet, QStringLiteral("i%1").arg(k), r.nom, kImageFeuille);
    if (QTreeWidgetItem* detail = arbre.Ajouter(internet, QStringLiteral("j%1").arg(k), r.detail))
      ArbreSocietes::DefinirCouleurTexte(*detail, kGrisDetail);
  }
  // While the launch node stays, a later answer can still replace this one; once it is removed,
  // the test at the top turns further answers away.
  if (reponse.retirerLancement) arbre.Supprimer(lancement);
}

}  // namespace RechercheSocietes
