/*
 * Builds the menus of a word-processor screen from one table and ties each entry to the editing
 * control, the document or a command of the screen. The constructor does all the building;
 * afterwards entries are found by object name, which is how their enabled and ticked states are
 * updated. ShowMenu finds the menu for a caption, refreshes the two menus whose states depend on
 * the caret or selection, then drops it down under its button. The menu table, the titles and
 * kMenus are matched by position, so their order must agree.
 */
#include "templates/MenusTx.h"

#include "platform/Twips.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/CadreTraitementTexte.h"
#include "templates/DocumentModeleTx.h"

#include <QMenu>
#include <QToolBar>

namespace {

// 1 cm, between the top margin and the first line of a new page.
constexpr int kCentimetre = 567;

// One entry of a menu: a null name is a separator; a submenu head carries
// its entries.
struct EntreeMenu {
  const char* nom = nullptr;
  const char* legende = nullptr;
  const char* raccourci = nullptr;
  // Left empty for a separator, a submenu head or an entry connected elsewhere.
  std::function<void()> commande;
  std::vector<EntreeMenu> sous = {};
};

// The captions of the menu bar's buttons and the menus they drop down, in
// the order of the buttons.
constexpr std::pair<const char*, const char*> kMenus[] = {
    {"Fichier", "fichier"},   {"Edition", "edition"},    {"Affichage", "mView"},
    {"Insertion", "mInsert"}, {"Mise en Forme", "mMEF"}, {"Tableau", "mTable"},
};

// Fills a menu from its entries and calls itself for each submenu. The object names set here are
// the keys that Entree searches by, so renaming an entry in the table also means changing the
// places that look it up.
void Remplir(QMenu* menu, const std::vector<EntreeMenu>& entrees) {
  for (const EntreeMenu& e : entrees) {
    if (!e.nom) {
      menu->addSeparator();
      continue;
    }
    QAction* action;
    if (!e.sous.empty()) {
      QMenu* sous = menu->addMenu(QString::fromUtf8(e.legende));
      // The suffix keeps the submenu's own name apart from that of its head: "mZoom_menu" is the
      // menu, "mZoom" the action that opens it.
      sous->setObjectName(QString::fromLatin1(e.nom) + QStringLiteral("_menu"));
      Remplir(sous, e.sous);
      action = sous->menuAction();
    } else {
      action = menu->addAction(QString::fromUtf8(e.legende));
      // The menu is the connection's context object, so the command is disconnected when the menu
      // is destroyed.
      if (e.commande) QObject::connect(action, &QAction::triggered, menu, e.commande);
    }
    action->setObjectName(QString::fromLatin1(e.nom));
    if (e.raccourci) action->setShortcut(QKeySequence(QString::fromLatin1(e.raccourci)));
  }
}

}  // namespace

// The window is the parent of this object and of the top-level menus, so they are destroyed with
// it. The frame is held by reference only and must stay alive as long as the menus can be used.
MenusTx::MenusTx(QWidget& fenetre, CadreTraitementTexte& cadre, Ecran ecran, CommandesEcran commandes)
    : QObject(&fenetre), m_fenetre(fenetre), m_cadre(cadre) {
  Construire(ecran, commandes);
}

void MenusTx::Construire(Ecran ecran, const CommandesEcran& commandes) {
  // The commands below keep references to these two objects, not to the frame's accessors, so the
  // frame must go on using the same control and document after the menus are built.
  EditeurTx& tx = m_cadre.MyTX();
  DocumentTx& doc = m_cadre.Document();
  const bool document = ecran == Ecran::Document;
  // Copies the screen's function into the entry, so the CommandesEcran object may go away after
  // construction, and a function replaced in it later is not seen. The test inside makes an empty
  // function harmless, where calling it would throw.
  const auto appeler = [](const std::function<void()>& f) {
    return [f] {
      if (f) f();
    };
  };
  const auto clip = [&tx](int action) { return [&tx, action] { tx.Clip(action); }; };
  const auto zoom = [&tx](int pourcent) { return [&tx, pourcent] { tx.SetZoomFactor(pourcent); }; };
  // The frame's handler is tested at the click, not here, so it may be set after the menus are
  // built.
  const auto miseEnPage = [this](int onglet) {
    return [this, onglet] {
      if (m_cadre.MiseEnPage) m_cadre.MiseEnPage(onglet);
    };
  };
  const auto rien = [] {};

  // One inner list for each top-level menu, in the order of kMenus; an empty pair of braces gives
  // a null name and so a separator. The table is local: it is dropped once Remplir has copied the
  // commands into the connections.
  const std::vector<std::vector<EntreeMenu>> arbre = {
      {{"mImport", "Ouvrir un fichier...", nullptr, appeler(commandes.OuvrirFichier)},
       {},
       {"mPrint", "Imprimer", nullptr, appeler(commandes.ImprimerDocument)},
       {"mPPreview", "Aperçu avant impression", nullptr, appeler(commandes.AfficherApercu)},
       {"mMiseEnPage", "Mise en page...", nullptr, miseEnPage(0)},
       {},
       {"mQuit", "Quitter", nullptr, rien}},
      {{"mUndo", "Annuler", "Ctrl+Z", [&tx] { tx.undo(); }},
       {"mRedo", "Répéter", "Ctrl+Y", [&tx] { tx.redo(); }},
       {},
       {"mCut", "Couper", "Ctrl+X", clip(1)},
       {"mCopy", "Copier", "Ctrl+C", clip(2)},
       {"mPaste", "Coller", "Ctrl+V", clip(3)},
       {},
       {"mDel", "Effacer", "Del", clip(4)},
       {"mSelectAll", document ? "&Sélectionner tout" : "Sélectionner tout", "Ctrl+A", [this] { SelectionnerTout(); }},
       {},
       {"mFind", "Rechercher", "Ctrl+F", [&tx] { tx.FindReplace(1); }},
       {"mReplace", "Remplacer", "Ctrl+H", [&tx] { tx.FindReplace(2); }}},
      {{"mSHeaders", "Entêtes et Pieds de page", nullptr, [this] { EntrerDansEntete(); }},
       // Once in the header, the text and the footer are reached by the
       // menu as well as by a click on them.
       {"mSCorps", "Corps du texte", nullptr, [this] { AllerAuCorps(); }},
       {"mSPieds", "Pied de page", nullptr, [this] { EntrerDansPied(); }},
       {"mMarks", "Marqueurs de mise en forme"},
       {},
       {"mZoom", "Zoom", nullptr, {},
        {{"mZ25", "25%", nullptr, zoom(25)}, {"mZ50", "50%", nullptr, zoom(50)}, {"mZ75", "75%", nullptr, zoom(75)},
         {"mZ100", "100%", nullptr, zoom(100)}, {"mZ150", "150%", nullptr, zoom(150)},
         {"mZ200", "200%", nullptr, zoom(200)}, {"mZ300", "300%", nullptr, zoom(300)}}}},
      {{"mAddImage", "Image...", nullptr, appeler(commandes.InsererImage)},
       {"mAddSymbol", "Symbole...", nullptr, [&tx] { tx.InsertSymbolDialog(); }},
       // No hyperlink dialog: the stored format keeps no links.
       {"mAddHLink", "Lien hypertexte...", nullptr, rien},
       {},
       {"mInsBreak", "Saut de page", nullptr, [this] { InsererSautDePage(); }}},
      {{"mMEFChar", "Caractères...", nullptr, [&tx] { tx.FontDialog(); }},
       {"mMEFPara", "Paragraphes...", nullptr, [&tx] { tx.ParagraphDialog(); }},
       {"mBullets", "Puces et numérotation...", nullptr, [&tx] { tx.ListAttrDialog(); }},
       {"mnuFormat_Tabs", "Tabulations...", nullptr, [&tx] { tx.TabDialog(); }},
       {"mStyles", "Styles...", nullptr, rien},
       {},
       {"mMEFHeaders", "Entêtes et pieds de page...", nullptr, miseEnPage(1)},
       {},
       {"mMEFImage", "Image...", nullptr, rien}},
      {{"mInsertTab", "Insérer", nullptr, {},
        {{"mInsTab", "Tableau...", nullptr, [&tx] { tx.TableInsertDialog(); }},
         {},
         {"mInsColLeft", "Colonne à gauche", nullptr, [&doc] { doc.TableInsertColumn(1); }},
         {"mInsColRight", "Colonne à droite", nullptr, [&doc] { doc.TableInsertColumn(2); }},
         {},
         {"mInsRowUnder", "Ligne au dessous", nullptr, [&doc] { doc.TableInsertLines(2, 1); }},
         {"mInsRowAbove", "Ligne au dessus", nullptr, [&doc] { doc.TableInsertLines(1, 1); }}}},
       {"mDelT", "Supprimer", nullptr, {},
        {{"mDelTab", "Tableau", nullptr, [&doc] { doc.TableDelete(doc.TableAtInputPos()); }},
         {"mDelCol", "Colonne", nullptr, [&doc] { doc.TableDeleteColumn(); }},
         {"mDelRows", "Lignes", nullptr, [&doc] { doc.TableDeleteLines(); }}}},
       {"mSelectT", "Sélectionner", nullptr, {},
        {{"mSelTable", "Tableau", nullptr, [&doc] { doc.TableCellSelect(doc.TableAtInputPos(), 0, 0); }},
         {"mCellCol", "Colonne", nullptr, rien},
         {"mSelRow", "Ligne", nullptr,
          [&doc] { doc.TableCellSelect(doc.TableAtInputPos(), doc.TableRowAtInputPos(), 0); }},
         {"mSelCell", "Cellule", nullptr,
          [&doc] { doc.TableCellSelect(doc.TableAtInputPos(), doc.TableRowAtInputPos(), doc.TableColAtInputPos()); }}}},
       {"mMergeCell", "Fusionner", nullptr, [&doc] { doc.TableMergeCells(); }},
       {"mSplitCell", "Diviser", nullptr, [&doc] { doc.TableSplitCells(); }},
       {"mSpliT", "Diviser tableau", nullptr, {},
        {{"mSplitTabAbove", "Au-dessus", nullptr, [&doc] { doc.TableSplit(1); }},
         {"mSplitTabIUnder", "Au-dessous", nullptr, [&doc] { doc.TableSplit(2); }}}},
       {"mShowGrid", "Afficher lignes", nullptr, [this] { BasculerGrille(); }},
       {},
       {"mTabProp", "Propriétés...", nullptr, [&tx] { tx.TableAttrDialog(); }}},
  };
  const char* titres[] = {"Fichier", document ? "&Edition" : "Edition", "Affichage", "Insertion", "Mise en forme",
                          "Tableau"};
  // The index k joins the three lists: k = 5 takes the entries of the table's last list, the title
  // "Tableau" and the object name "mTable". A menu added to one list must be added to the others
  // at the same place.
  for (size_t k = 0; k < arbre.size(); ++k) {
    auto* menu = new QMenu(QString::fromUtf8(titres[k]), &m_fenetre);
    menu->setObjectName(QString::fromLatin1(kMenus[k].second));
    Remplir(menu, arbre[k]);
    m_menus << menu;
  }
  // These lookups search m_menus, so they must come after the loop. Their result is used without a
  // null test: the three names have to stay in the table.
  Entree(QStringLiteral("mStyles"))->setEnabled(false);
  Entree(QStringLiteral("mShowGrid"))->setCheckable(true);
  Entree(QStringLiteral("mShowGrid"))->setChecked(tx.TableGridLines());
  QAction* marques = Entree(QStringLiteral("mMarks"));
  // The entry has no command in the table, so this connection is what makes it work, in the
  // template editor alone.
  if (!document) {
    marques->setCheckable(true);
    connect(marques, &QAction::triggered, this, [this, marques] {
      // The click has already flipped the tick; the value returned by BasculerMarques then
      // overrides it, so the tick follows the operation's result. setChecked does not emit
      // triggered, so this does not call itself again.
      marques->setChecked(m_cadre.Operations().BasculerMarques());
    });
  }
}

QMenu* MenusTx::Menu(const QString& nom) const {
  for (QMenu* menu : m_menus)
    if (menu->objectName() == nom) return menu;
  return nullptr;
}

QAction* MenusTx::Entree(const QString& nom) const {
  for (QMenu* menu : m_menus) {
    // The search goes down through the submenus, so a nested entry such as "mInsColLeft" is found
    // from its top-level menu. The loop returns at the first match.
    for (QAction* action : menu->findChildren<QAction*>(nom)) return action;
    // The head of a submenu belongs to the submenu.
    for (QMenu* sous : menu->findChildren<QMenu*>())
      if (sous->menuAction()->objectName() == nom) return sous->menuAction();
  }
  return nullptr;
}

QMenu* MenusTx::MenuDe(const QString& legende, QPoint* position) const {
  for (int n = 0; n < m_menus.size(); ++n) {
    // Compared with the captions of kMenus, not with the menu titles: "Mise en Forme" matches
    // here, while the title has a small f.
    if (QString::fromUtf8(kMenus[n].first) != legende) continue;
    if (position) {
      const QToolBar* barre = m_cadre.TBMenuTx();
      const QList<QAction*> boutons = barre->actions();
      // The button is taken by its rank, so the bar's first actions must be the captions in the
      // order of kMenus, with no separator between them. If the rank has no widget, the menu drops
      // from the bottom-left corner of the whole bar.
      const QWidget* bouton = n < boutons.size() ? barre->widgetForAction(boutons.at(n)) : nullptr;
      *position = bouton ? bouton->mapTo(&m_fenetre, QPoint(0, bouton->height()))
                         : barre->mapTo(&m_fenetre, QPoint(0, barre->height()));
    }
    return m_menus.at(n);
  }
  return nullptr;
}

void MenusTx::ShowMenu(const QString& legende) {
  QPoint position;
  QMenu* menu = MenuDe(legende, &position);
  if (!menu) return;
  // The states are refreshed before the menu appears, so that it opens with entries matching the
  // current selection.
  if (legende == QLatin1String("Edition")) EtatMenuEdition();
  if (legende == QLatin1String("Tableau")) EtatMenuTableau();
  m_ouvert = menu;
  // popup returns at once, without waiting for a choice; MenuDe gave window coordinates, which are
  // turned into screen ones here.
  menu->popup(m_fenetre.mapToGlobal(position));
}

void MenusTx::Activer(const std::vector<EtatsMenusTx::Etat>& etats) {
  for (const EtatsMenusTx::Etat& etat : etats) {
    QAction* action = Entree(etat.nom);
    // A state whose name matches no entry is skipped.
    if (!action) continue;
    // For the grid entry the value is its tick; for the others it says whether the entry is
    // enabled. Setting the tick does not emit triggered, so the grid is not switched by a refresh.
    if (etat.nom == QLatin1String("mShowGrid")) action->setChecked(etat.valeur);
    else action->setEnabled(etat.valeur);
  }
}

void MenusTx::EtatMenuEdition() {
  // Works in three steps: the control's state is read, turned into a list of named values, then
  // applied to the entries by Activer.
  Activer(EtatsMenusTx::EtatMenuEdition(EtatsMenusTx::LireEdition(m_cadre.MyTX())));
}

void MenusTx::EtatMenuTableau() {
  // The same steps as for the Edition menu, but the table states are read from the document as
  // well as the control.
  Activer(EtatsMenusTx::EtatMenuTableau(EtatsMenusTx::Lire(m_cadre.MyTX(), m_cadre.Document())));
}

void MenusTx::EntrerDansEntete() {
  DocumentTx& doc = m_cadre.Document();
  // A document with neither header nor footer gets both at once. A document that already has some
  // part skips this, and keeps what it has.
  if (doc.HeaderFooter() == 0) doc.SetHeaderFooter(Tx::Entete | Tx::PiedDePage);
  doc.SetHeaderFooterStyle(1);
  // The first-page header wins when there is one; otherwise the ordinary header is activated.
  if (doc.HeaderFooter() & Tx::EntetePremiere) {
    doc.HeaderFooterActivate(Tx::EntetePremiere);
  } else {
    // A document with a footer alone gets its header here, so that the
    // caret always lands in a header.
    doc.HeaderFooter(Tx::Entete, true);
    doc.HeaderFooterActivate(Tx::Entete);
  }
  doc.SetFocus();
}

void MenusTx::EntrerDansPied() {
  DocumentTx& doc = m_cadre.Document();
  // As for the header, an entirely bare document gets both parts, not the footer alone.
  if (doc.HeaderFooter() == 0) doc.SetHeaderFooter(Tx::Entete | Tx::PiedDePage);
  doc.SetHeaderFooterStyle(1);
  if (doc.HeaderFooter() & Tx::PiedPremiere) {
    doc.HeaderFooterActivate(Tx::PiedPremiere);
  } else {
    // Reached also when the document has only a header: the footer is switched on before it is
    // activated, so the caret has a footer to go to.
    doc.HeaderFooter(Tx::PiedDePage, true);
    doc.HeaderFooterActivate(Tx::PiedDePage);
  }
  doc.SetFocus();
}

void MenusTx::AllerAuCorps() {
  DocumentTx& doc = m_cadre.Document();
  // Leaves the header or footer by making the main text the active part; the parts themselves are
  // kept.
  doc.HeaderFooterActivate(Tx::PartiePrincipale);
  doc.SetFocus();
}

void MenusTx::InsererSautDePage() {
  DocumentTx& doc = m_cadre.Document();
  EditeurTx& tx = m_cadre.MyTX();
  // Character 12 is the form feed, put in at the selection as the page break.
  doc.SetSelText(QString(QChar(12)));
  // The line, the scroll position and the line's rectangle are read after the insertion, so they
  // describe the text with the break in it.
  const int ligne = tx.LigneCourante();
  const int defilement = Twips::DepuisPixels(tx.ScrollPosY());
  const int haut = Twips::DepuisPixels(tx.GetLineRect(ligne).top());
  const double marge = doc.PageMarginT;
  // The line's top is measured from the view, so adding the scroll gives its place in the whole
  // document; taking off the margin and 1 cm leaves the top of the new page in view. With a top of
  // 3000 twips, a scroll of 12000 and a margin of 1134, the new scroll is 15000 - 1134 - 567 =
  // 13299 twips, converted to pixels for the control.
  tx.SetScrollPosY(Twips::VersPixels(haut + defilement - marge - kCentimetre));
}

void MenusTx::SelectionnerTout() {
  EditeurTx& tx = m_cadre.MyTX();
  DocumentTx& doc = m_cadre.Document();
  // The pointer in use is kept so that it can be put back once the selection is made.
  const int pointeur = tx.MousePointer();
  tx.SetMousePointer(11);
  // The start is set before the length, which counts from it.
  doc.SetSelStart(0);
  doc.SetSelLength(-1);
  tx.SetMousePointer(pointeur);
}

// The entry, checkable, flipped its own tick when it was triggered; the
// control follows.
void MenusTx::BasculerGrille() { m_cadre.MyTX().SetTableGridLines(!m_cadre.MyTX().TableGridLines()); }
