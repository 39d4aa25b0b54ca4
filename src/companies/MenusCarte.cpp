/*
 * Builds the pop-up menu of category commands for the company screen and carries those commands
 * out. Construire makes the menu a child of the screen and connects its entries to the functions
 * below; MenuCategorie finds it again by object name. Commands on one category take its name from
 * NodeSel, and Societes turns that name into company numbers, which feed a move, an SQL list or a
 * vCard file. Renaming and deleting are both moves of the companies to another category, the bin
 * in the case of a deletion.
 */
#include "companies/MenusCarte.h"

#include "companies/DeplacementSocietes.h"
#include "companies/ExportVCard.h"
#include "companies/FormProspect.h"
#include "core/Droits.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/Chemins.h"
#include "core/ExportCSV.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Impressions.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/ModEvenements.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace {

// SupprimerCategorie compares a key made by Cle with this text, so it must stay written the way
// NormaliserTexte writes its results.
const QString kCorbeille = QStringLiteral("CORBEILLE TRASH");
const QString kSansCategorie = QStringLiteral("N.C.");

QAction* Entree(QMenu* menu, const char* nom, const QString& texte) {
  QAction* entree = menu->addAction(texte);
  entree->setObjectName(QString::fromLatin1(nom));
  return entree;
}

QAction* Separateur(QMenu* menu, const char* nom) {
  QAction* separateur = menu->addSeparator();
  separateur->setObjectName(QString::fromLatin1(nom));
  return separateur;
}

// Both sides of the comparison in Societes pass through here, so a change to this rule alters
// which companies a rename, a deletion, an export or a print takes.
QString Cle(const QString& categorie) {
  const QString cle = TraitementChaines::NormaliserTexte(categorie);
  return cle.isEmpty() ? kSansCategorie : cle;
}

// The companies of the category the menu acts on, matched as the tree groups
// them (the key of their category), so that "Client" and "CLIENT" go
// together and a name with quotes or accents is found.
QList<qint64> Societes(Base& base, const QString& categorie) {
  const QString cle = Cle(categorie);
  QList<qint64> nums;
  // The query has no condition on the category: the key comes from NormaliserTexte, so the
  // comparison is done row by row in the loop.
  Enregistrements lignes =
      base.OuvrirEnregistrements(QStringLiteral("SELECT Num, Categorie FROM Societes ORDER BY RaisonSociale"));
  for (; !lignes.EstFin(); lignes.Suivant()) {
    if (Cle(lignes.Texte(QStringLiteral("Categorie"))) != cle) continue;
    nums << lignes.Entier(QStringLiteral("Num"));
  }
  return nums;
}

QString ListeNums(const QList<qint64>& nums) {
  QStringList textes;
  for (qint64 num : nums) textes << QString::number(num);
  // Numbers 4 and 9 give 4,9. An empty list gives 0, so the callers' IN has an operand and a
  // category without companies selects nothing, as long as no company is numbered 0.
  return textes.isEmpty() ? QStringLiteral("0") : textes.join(u',');
}

// Moves the companies into the category, each with its history event, as
// the company menu's move does.
bool Deplacer(Base& base, const QList<qint64>& nums, const QString& nouvelle) {
  // A failed move comes back as an empty optional and turns into false; callers then read
  // DerniereErreur from this same base.
  return DeplacementSocietes::Deplacer(base, {nums, nouvelle, false, Principale::Utilisateur(), Horloge::Maintenant()})
      .has_value();
}

}  // namespace

namespace MenusCarte {

void Construire(FormProspect& ecran) {
  auto* categorie = new QMenu(&ecran);
  categorie->setObjectName(QStringLiteral("MenuCategorie"));
  // The lambdas run after this function has returned, so they copy this pointer. The screen is
  // also the context object of the connections, which Qt drops when the screen is destroyed.
  FormProspect* e = &ecran;
  QObject::connect(Entree(categorie, "MenuRenommerCat", QStringLiteral("Renommer la catégorie")), &QAction::triggered,
                   e, [e] { RenommerCategorie(*e); });
  QObject::connect(Entree(categorie, "MenuSupprimerCat", QStringLiteral("Supprimer la catégorie")), &QAction::triggered,
                   e, [e] { SupprimerCategorie(*e); });
  QObject::connect(Entree(categorie, "MenuCreerCat", QStringLiteral("Créer une nouvelle catégorie")),
                   &QAction::triggered, e, [e] { CreerCategorie(*e); });
  Separateur(categorie, "TrCat0");
  QObject::connect(Entree(categorie, "MenuExporterCat", QStringLiteral("Exporter les éléments de cette catégorie")),
                   &QAction::triggered, e, [e] { ExporterCategorie(*e); });
  QObject::connect(Entree(categorie, "MenuExporterVCard", QStringLiteral("Exporter au format VCard")),
                   &QAction::triggered, e, [e] { ExporterCategorieVCard(*e); });
  Entree(categorie, "MenuGoogleContacts", QStringLiteral("Envoyer vers Google Contacts"))->setVisible(false);
  Separateur(categorie, "TrCat1");
  QObject::connect(Entree(categorie, "MenuImprimerCat", QStringLiteral("Imprimer les éléments de la catégorie")),
                   &QAction::triggered, e, [e] { ImprimerCategorie(*e); });
  QObject::connect(
      Entree(categorie, "MenuImprimerToutesCat", QStringLiteral("Imprimer les éléments de toutes les catégories")),
      &QAction::triggered, e, [e] { ImprimerToutesCategories(*e); });
  // The settings decide which entries a user may use.
  QObject::connect(categorie, &QMenu::aboutToShow, categorie, [categorie] {
    for (QAction* entree : categorie->actions()) {
      // constFind adds nothing to Menus for an unknown name, where operator[] would insert an
      // entry. Separators and entries without a setting keep the state they have.
      const auto etat = Principale::Menus.constFind(entree->objectName());
      if (etat != Principale::Menus.cend()) entree->setEnabled(etat->actif);
    }
  });
}

QMenu* MenuCategorie(const FormProspect& ecran) { return ecran.findChild<QMenu*>(QStringLiteral("MenuCategorie")); }

void RenommerCategorie(FormProspect& ecran) {
  const QString ancienne = ecran.NodeSel();
  const QString nouvelle =
      DemanderSaisie(QStringLiteral("Nouveau nom de la catégorie"), QStringLiteral("Renommer la catégorie"), ancienne)
          .trimmed();
  // The comparison is exact: changing Client to CLIENT goes on to the move, although both have the
  // same key. Giving the name of an existing category merges the two, as its own companies stay
  // where they are.
  if (nouvelle.isEmpty() || nouvelle == ancienne) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  if (!Deplacer(*base, Societes(*base, ancienne), nouvelle)) {
    AfficherMessage(QStringLiteral("La catégorie n'a pas pu être renommée : ") + base->DerniereErreur().description, 0);
    return;
  }
}

void SupprimerCategorie(FormProspect& ecran) {
  if (!DroitAccorde(Droit::SuppressionContacts)) return;
  const QString categorie = ecran.NodeSel();
  if (Cle(categorie) == kCorbeille) {
    AfficherMessage(QStringLiteral("La corbeille ne peut pas être supprimée."), 0);
    return;
  }
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de la catégorie ") + categorie +
                          QStringLiteral(" ? Ses sociétés seront placées dans la corbeille."),
                      4) != Reponse::Oui)
    return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // No company is erased here; all those sharing the key change to the bin's category in one call.
  if (!Deplacer(*base, Societes(*base, categorie), kCorbeille)) {
    AfficherMessage(QStringLiteral("La catégorie n'a pas pu être supprimée : ") + base->DerniereErreur().description, 0);
    return;
  }
  // Reached only after a successful move, so the log gets no line for a refused, cancelled or
  // failed deletion.
  Fichiers::EcrireFichier(Principale::Chemin + QStringLiteral("/PJ/BX_log_suppression.txt"),
                          Horloge::Maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                              QStringLiteral(" Catégorie supprimée : ") + categorie + QStringLiteral(" par ") +
                              Principale::Utilisateur(),
                          1);
}

void CreerCategorie(FormProspect& ecran) {
  const QString nom = TraitementChaines::NormaliserTexte(
      DemanderSaisie(QStringLiteral("Nom de la nouvelle catégorie"), QString(), QString()));
  if (nom.isEmpty()) return;
  QListWidget* liste = ecran.ListeCategories();
  // The name goes into the screen's list only; nothing is written to the database here.
  // MatchFixedString compares whole texts without regard to case, so a name already listed is not
  // added twice.
  if (liste->findItems(nom, Qt::MatchFixedString).isEmpty()) liste->addItem(nom);
}

void ExporterCategorie(FormProspect& ecran) {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  ExporterCSV(QStringLiteral("SELECT * FROM Societes WHERE Num IN (%1) ORDER BY RaisonSociale")
                  .arg(ListeNums(Societes(*base, ecran.NodeSel()))));
}

void ExporterCategorieVCard(FormProspect& ecran) {
  if (!DroitAccorde(Droit::ExportDonnees, kRefusExport)) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const QList<FicheVCard> fiches = ExportVCard::Fiches(*base, Societes(*base, ecran.NodeSel()));
  if (fiches.isEmpty()) {
    AfficherMessage(QStringLiteral("Aucun contact à exporter dans cette catégorie."), 0);
    return;
  }
  QString nom = Cle(ecran.NodeSel());
  // A slash would be read as a folder separator in the path: the key A/B gives the file Contacts A
  // B.vcf.
  nom.replace(u'/', u' ');
  const QString chemin = Chemins::FichierTemporaire(QStringLiteral("Contacts ") + nom + QStringLiteral(".vcf"));
  if (!ExportVCard::EcrireFichier(chemin, fiches)) {
    AfficherMessage(QStringLiteral("Le fichier des cartes de visite n'a pas pu être écrit."), 0);
    return;
  }
  LanceurCourant().OuvrirAvecBureau(chemin);
}

void ImprimerCategorie(FormProspect& ecran) {
  if (!DroitAccorde(Droit::ImpressionListe)) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  Impressions::ListeSocietes(QStringLiteral("Sociétés de la catégorie ") + ecran.NodeSel(),
                        QStringLiteral(" where Num in (%1) ").arg(ListeNums(Societes(*base, ecran.NodeSel()))));
}

void ImprimerToutesCategories(FormProspect&) {
  if (!DroitAccorde(Droit::ImpressionListe)) return;
  // No filter is "where" alone: the print leaves the private contacts out.
  const QString filtre = Principale::Filtre.trimmed();
  Impressions::ListeSocietes(QStringLiteral("Sociétés affichées "), filtre.isEmpty() ? QStringLiteral("where") : filtre);
}

bool AppelerSiPresente(QObject* objet, const char* methode) {
  // indexOfMethod wants the full signature, so Methode becomes Methode(). It finds only methods
  // known to Qt's meta-object, such as slots and Q_INVOKABLE ones; testing first avoids the
  // warning invokeMethod prints for an unknown name.
  const QByteArray signature = QByteArray(methode) + "()";
  if (objet->metaObject()->indexOfMethod(signature.constData()) < 0) return false;
  return QMetaObject::invokeMethod(objet, methode);
}

}  // namespace MenusCarte
