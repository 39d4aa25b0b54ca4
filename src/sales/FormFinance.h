#pragma once
// The financial documents screen: on the left the documents by type with
// their filters and totals, in the middle the preview of the document
// clicked, on the right its company's panel with its other documents, two
// key figures and the age cursor. The logic lives in ListeFinance and
// ApercuFinance; this window binds it to its controls.

#include "platform/traitementtexte/DocumentTx.h"
#include "sales/ApercuFinance.h"
#include "sales/ListeFinance.h"

#include <QVariantMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPropertyAnimation;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

class FormFinance : public QWidget {
  Q_OBJECT
  // Reads of the template table since the screen opened.
  Q_PROPERTY(int LecturesModeles READ LecturesModeles)

 public:
  explicit FormFinance(QWidget* parent = nullptr);

  int LecturesModeles() const { return m_cache.lectures; }
  const QList<qint64>& ListeNumeros() const { return m_resultat.numeros; }
  QString FiltreEtat() const { return m_filtreEtat; }
  const ApercuFinance::CacheModele& Cache() const { return m_cache; }
  DocumentTx& MyTX() { return m_myTx; }
  QLabel* Curseur() const { return m_image3; }
  QMenu* MenuEtat() const { return m_menuEtat; }
  QMenu* MenuModeles() const { return m_menuModeles; }
  QMenu* MenuModelesMails() const { return m_menuModelesMails; }
  QMenu* MenuModelesMailsPDF() const { return m_menuModelesMailsPdf; }
  QMenu* MenuZoom() const { return m_menuZoom; }
  // The zoom option last chosen: 1 the whole page, 2 the page width.
  int Zoom() const { return m_zoom; }
  // Name of the template that rendered the document shown.
  QString ModeleCharge() const { return m_cache.modeleCharge; }
  // How long the age cursor takes to reach its place (0: at once).
  static inline int s_dureeCurseurMs = 500;

 public Q_SLOTS:
  void ChargerListe();
  void AfficherItem(qint64 num);
  void ActualiserElement();
  // No document shown: the preview blank, the box Num empty.
  void ViderApercu();
  // Opens the groups of the document tree whose caption starts with one of
  // those prefixes and closes the other groups.
  void DeplierGroupes(const QStringList& debuts);
  // The company the list shows: its number (NumSoc) and name (RaisonSociale).
  QVariantMap SocieteMontree() const;
  void MenuEtat_Click(int index);
  void ImageMenuListe_Click(int index);
  void Image7_Click();
  void Reinitialiser_Click();
  void ExportExcel_Click();
  void ImprimerListe_Click();
  // A click on a node of the tree.
  void ListeFin_NodeClick(QTreeWidgetItem* noeud);
  // Loads RTF text into the preview; true when it was accepted.
  bool TxloadTx(const QString& texte);
  // Output of the document shown and links of its company panel.
  void ToolCV_Click(int index);
  void tbsendpdf_Click();
  void tbzoom_Click();
  void ZoomFitPageW_Click();
  void ZoomFitPageH_Click();
  void ModeleItem_Click(int index);
  void ModeleMailItem_Click(int index);
  void ModeleMailItemPdf_Click(int index);
  void NomContact_Click();
  void RaisonSociale_Click();
  void NouveauProspect_Click();
  void Recherche_KeyDown(int touche, int majuscules);
  // The Word copy in the company's folder, opened; true when it was saved.
  bool OuvrirDansWord();
  bool SauverPdf(const QString& fichier);
  bool SauverDocx(const QString& fichier);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  QWidget* ConstruireGauche();
  QWidget* ConstruireMilieu();
  QWidget* ConstruireDroite();
  ListeFinance::Filtres Filtres() const;
  void Remplir(const ListeFinance::Resultat& resultat);
  void BasculerTout();
  void DateDeb_Change();
  void ListeUtil_Click(const QString& nom);
  void AfficherSociete(qint64 numSoc);
  void DeplacerCurseur(int cibleTwips);
  void Eclaircir(int niveau);
  void ColorerEtat();
  bool TxLoadHTML(const QString& texte);
  // Fills the three template menus (when their first item is still the
  // placeholder).
  void ChargerMenusModeles();
  void ConstruireOutils(class QVBoxLayout* colonne, QWidget* cadre);
  void Remplacer(QMenu* menu, const QString& prefixe, const QStringList& noms, void (FormFinance::*clic)(int));
  // Pops a template menu up, filled first while it shows its placeholder.
  void Deroulement(QMenu* menu, const QString& attente);

  QTreeWidget* m_listeFin = nullptr;
  QListWidget* m_listeTotaux = nullptr;
  QLabel* m_nbOcc = nullptr;
  QLineEdit* m_dateDeb = nullptr;
  QLineEdit* m_filtreUtil = nullptr;
  QListWidget* m_listeUtil = nullptr;
  QLineEdit* m_recherche = nullptr;
  QMenu* m_menuEtat = nullptr;
  QTextBrowser* m_apercu = nullptr;
  QWidget* m_frame3 = nullptr;
  QLineEdit* m_num = nullptr;
  QLineEdit* m_numSoc = nullptr;
  QLineEdit* m_dateCreation = nullptr;
  QLineEdit* m_utilisateur = nullptr;
  QLineEdit* m_conditions = nullptr;
  QLineEdit* m_total = nullptr;
  QLineEdit* m_etat = nullptr;
  QLabel* m_raisonSociale = nullptr;
  QLabel* m_nomContact = nullptr;
  QLabel* m_adresse = nullptr;
  QLabel* m_cpVille = nullptr;
  QListWidget* m_list1 = nullptr;
  QLineEdit* m_totalFact = nullptr;
  QLineEdit* m_moyenne = nullptr;
  QLabel* m_image3 = nullptr;
  QWidget* m_reglette = nullptr;
  QPropertyAnimation* m_animation = nullptr;
  QLabel* m_nouveauProspect = nullptr;
  QLineEdit* m_email = nullptr;
  QMenu* m_menuModeles = nullptr;
  QMenu* m_menuModelesMails = nullptr;
  QMenu* m_menuModelesMailsPdf = nullptr;
  QMenu* m_menuZoom = nullptr;
  int m_zoom = 0;

  DocumentTx m_myTx;
  ApercuFinance::CacheModele m_cache;
  ListeFinance::Resultat m_resultat;
  QString m_filtreEtat;
  // State of the shown document, read by its output actions.
  QString m_refElement;
  QString m_typeElement;
  QVariant m_numeroElement;
  bool m_affichageEnCours = false;
};
