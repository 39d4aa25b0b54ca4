#include "companies/ArbreSocietes.h"

#include "companies/ReglesListe.h"
#include "core/Arbres.h"
#include "core/OrdreFrancais.h"

#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <optional>
#include <utility>

ArbreSocietes::ArbreSocietes(QTreeWidget& controle, const QList<QIcon>& images)
    : m_controle(controle), m_images(images) {
  Arbres::DefinirImages(m_controle, m_images);
  m_depliage = QObject::connect(&m_controle, &QTreeWidget::itemExpanded, &m_controle, [this](QTreeWidgetItem* noeud) {
    if (noeud) Developper(*noeud);
  });
}

ArbreSocietes::~ArbreSocietes() { QObject::disconnect(m_depliage); }

namespace {

// A node made by the tree. Its text, key and picture (number and icon) in
// the first column are kept in four members: Qt would keep them in a list
// of texts and a growing list of role entries, several small blocks made
// and freed for every node of a large tree. Every other role and column is
// Qt's own. A node that changes one of the four while a view shows it hands
// them over to Qt's storage for good, so that the view hears of the change
// as it does for any node.
class NoeudArbre final : public QTreeWidgetItem {
 public:
  static constexpr int kType = QTreeWidgetItem::UserType + 101;

  // A new node: its text, its key (or the number of a company's key) and,
  // when icone is given, its picture, as setText, DefinirCle and
  // DefinirImage would set them.
  NoeudArbre(const QString& texte, const QString& cle, qint64 numero, int image, const QIcon* icone)
      : QTreeWidgetItem(kType), m_texte(texte), m_numero(numero) {
    if (numero < 0) m_cle = QVariant(cle);
    if (icone) {
      m_image = QVariant(image);
      m_icone = QVariant::fromValue(*icone);
    }
  }
  NoeudArbre(const NoeudArbre& autre)
      : QTreeWidgetItem(kType),
        m_texte(autre.m_texte),
        m_cle(autre.m_cle),
        m_image(autre.m_image),
        m_icone(autre.m_icone),
        m_numero(autre.m_numero),
        m_confie(autre.m_confie) {
    QTreeWidgetItem::operator=(autre);
  }
  NoeudArbre& operator=(const NoeudArbre&) = delete;

  QVariant data(int colonne, int role) const override {
    if (role == Arbres::RoleCle && colonne == 0 && m_numero >= 0 && !m_confie)
      return QVariant(ReglesListe::CleSociete(m_numero));
    if (const QVariant* champ = Champ(colonne, role)) return *champ;
    return QTreeWidgetItem::data(colonne, role);
  }

  void setData(int colonne, int role, const QVariant& valeur) override {
    QVariant* champ = Champ(colonne, role);
    if (!champ) {
      QTreeWidgetItem::setData(colonne, role, valeur);
    } else if (!treeWidget()) {
      if (role == Arbres::RoleCle) m_numero = -1;
      *champ = valeur;
    } else {
      Confier();
      QTreeWidgetItem::setData(colonne, role, valeur);
    }
  }

  QTreeWidgetItem* clone() const override {
    auto* copie = new NoeudArbre(*this);
    for (int i = 0; i < childCount(); ++i) copie->addChild(child(i)->clone());
    return copie;
  }

  // The text and the picture number without a copy; nullptr once handed
  // over.
  const QVariant* Texte() const { return m_confie ? nullptr : &m_texte; }
  const QVariant* Image() const { return m_confie ? nullptr : &m_image; }

 private:
  const QVariant* Champ(int colonne, int role) const { return const_cast<NoeudArbre*>(this)->Champ(colonne, role); }
  QVariant* Champ(int colonne, int role) {
    if (colonne != 0 || m_confie) return nullptr;
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole: return &m_texte;
      case Qt::DecorationRole: return &m_icone;
      case Arbres::RoleCle: return &m_cle;
      case Arbres::RoleImage: return &m_image;
      default: return nullptr;
    }
  }

  // Qt's storage takes the four values the node holds; the view is not
  // told of them, which it shows already.
  void Confier() {
    if (m_confie) return;
    m_confie = true;
    const QSignalBlocker silence(treeWidget() ? treeWidget()->model() : nullptr);
    if (m_numero >= 0) m_cle = QVariant(ReglesListe::CleSociete(std::exchange(m_numero, -1)));
    const std::pair<int, QVariant*> champs[] = {
        {Qt::DisplayRole, &m_texte}, {Arbres::RoleCle, &m_cle}, {Arbres::RoleImage, &m_image}, {Qt::DecorationRole, &m_icone}};
    for (const auto& [role, valeur] : champs) {
      if (valeur->isValid()) QTreeWidgetItem::setData(0, role, std::exchange(*valeur, QVariant()));
    }
  }

  QVariant m_texte, m_cle, m_image, m_icone;
  // A company's number, whose key stands for m_cle; -1 when m_cle holds it.
  qint64 m_numero = -1;
  bool m_confie = false;
};

const NoeudArbre* CommeNoeud(const QTreeWidgetItem& noeud) {
  return noeud.type() == NoeudArbre::kType ? static_cast<const NoeudArbre*>(&noeud) : nullptr;
}

// The picture number of the first column, as data() gives it, without a
// copy when the node holds it.
int ImageDe(const QTreeWidgetItem& noeud) {
  if (const NoeudArbre* n = CommeNoeud(noeud); n && n->Image()) return n->Image()->toInt();
  return noeud.data(0, Arbres::RoleImage).toInt();
}

}  // namespace

namespace {

// The number of a company's key as CleSociete writes it: "s", then the
// digits of a number below 10^18 without a leading zero. -1 for any other
// key, which the index keeps as its text: each key has one place.
qint64 NumeroDeCle(const QString& cle) {
  static_assert(ArbreSocietes::kLimiteNumeros == 1'000'000'000'000'000'000);
  const qsizetype taille = cle.size();
  if (taille < 2 || taille > 19 || cle.front() != u's') return -1;
  const QChar* c = cle.constData();
  if (c[1] == u'0' && taille > 2) return -1;
  qint64 numero = 0;
  for (qsizetype i = 1; i < taille; ++i) {
    const char16_t chiffre = c[i].unicode();
    if (chiffre < u'0' || chiffre > u'9') return -1;
    numero = numero * 10 + (chiffre - u'0');
  }
  return numero;
}

}  // namespace

QTreeWidgetItem* ArbreSocietes::IndexCles::value(const QString& cle) const {
  const qint64 numero = NumeroDeCle(cle);
  return numero >= 0 ? m_numeros.value(numero) : m_textes.value(cle);
}

bool ArbreSocietes::IndexCles::contains(const QString& cle) const {
  const qint64 numero = NumeroDeCle(cle);
  return numero >= 0 ? m_numeros.contains(numero) : m_textes.contains(cle);
}

QTreeWidgetItem*& ArbreSocietes::IndexCles::operator[](const QString& cle) {
  const qint64 numero = NumeroDeCle(cle);
  return numero >= 0 ? m_numeros[numero] : m_textes[cle];
}

void ArbreSocietes::IndexCles::remove(const QString& cle) {
  const qint64 numero = NumeroDeCle(cle);
  if (numero >= 0) m_numeros.remove(numero);
  else m_textes.remove(cle);
}

void ArbreSocietes::IndexCles::clear() {
  m_numeros.clear();
  m_textes.clear();
}

QTreeWidgetItem* ArbreSocietes::Creer(const QString& cle, const QString& texte, int image) const {
  return new NoeudArbre(texte, cle, -1, image, Icone(image));
}

const QIcon* ArbreSocietes::Icone(int image) const {
  return image >= 1 && image <= m_images.size() ? &m_images.at(image - 1) : nullptr;
}

// A build adds the leaves of a group one after the other: the group found
// last is asked first.
QTreeWidgetItem* ArbreSocietes::Parent(const QString& cleParent) const {
  if (m_dernierParent && cleParent == m_cleDernierParent) return m_dernierParent;
  QTreeWidgetItem* parent = m_index.value(cleParent);
  if (parent) {
    m_cleDernierParent = cleParent;
    m_dernierParent = parent;
  }
  return parent;
}

bool ArbreSocietes::Existe(const QString& cle) const {
  if (m_index.contains(cle)) return true;
  if (PeutAttendreSansIndex(cle)) IndexerAttentes();
  return m_attenteDe.contains(cle);
}

void ArbreSocietes::IndexerAttentes() const {
  if (m_nonIndexes.isEmpty()) return;
  for (QTreeWidgetItem* parent : std::as_const(m_nonIndexes)) {
    const auto attentes = m_attentes.constFind(parent);
    if (attentes == m_attentes.cend()) continue;
    for (const Attente& attente : attentes.value()) m_attenteDe.insert(attente.cle, parent);
  }
  m_nonIndexes.clear();
  m_attentesNonIndexees = 0;
  m_initialesNonIndexees = 0;
}

bool ArbreSocietes::PeutAttendreSansIndex(const QString& cle) const {
  return !cle.isEmpty() && (m_initialesNonIndexees >> (cle.at(0).unicode() % 64) & 1) != 0;
}

bool ArbreSocietes::OublierNonIndexes(QTreeWidgetItem* parent) const {
  if (m_nonIndexes.isEmpty() || !m_nonIndexes.removeOne(parent)) return false;
  m_attentesNonIndexees -= m_attentes.value(parent).size();
  if (m_nonIndexes.isEmpty()) m_initialesNonIndexees = 0;
  return true;
}

QTreeWidgetItem* ArbreSocietes::Ajouter(const QString& cleParent, const QString& cle, const QString& texte, int image) {
  if (PeutAttendreSansIndex(cle)) IndexerAttentes();
  if (m_attenteDe.contains(cle)) return nullptr;
  QTreeWidgetItem* parent = nullptr;
  if (!cleParent.isEmpty()) {
    parent = Parent(cleParent);
    if (!parent) return nullptr;
  }
  // The key's place, found once: taken, or kept for the new node.
  QTreeWidgetItem*& place = m_index[cle];
  if (place) return nullptr;
  QTreeWidgetItem* noeud = Creer(cle, texte, image);
  place = noeud;
  Placer(parent, noeud);
  return noeud;
}

QTreeWidgetItem* ArbreSocietes::AjouterSociete(const QString& cleParent, qint64 numero, const QString& texte, int image) {
  // While leaves wait, their keys are checked as texts.
  if (numero < 0 || numero >= kLimiteNumeros || !m_attenteDe.isEmpty() || !m_nonIndexes.isEmpty())
    return Ajouter(cleParent, ReglesListe::CleSociete(numero), texte, image);
  QTreeWidgetItem* parent = nullptr;
  if (!cleParent.isEmpty()) {
    parent = Parent(cleParent);
    if (!parent) return nullptr;
  }
  QTreeWidgetItem*& place = m_index.PlaceNumero(numero);
  if (place) return nullptr;
  auto* noeud = new NoeudArbre(texte, QString(), numero, image, Icone(image));
  place = noeud;
  Placer(parent, noeud);
  return noeud;
}

void ArbreSocietes::Placer(QTreeWidgetItem* parent, QTreeWidgetItem* noeud) {
  if (parent)
    parent->addChild(noeud);
  else if (m_suspendu)
    m_racinesEnAttente.append(noeud);
  else
    m_controle.addTopLevelItem(noeud);
  m_ordre.push_back(noeud);
}

bool ArbreSocietes::AjouterPlusTard(const QString& cleParent, const QString& cle, const QString& texte, int image,
                                    qint64 fond) {
  if (m_index.contains(cle)) return false;
  QTreeWidgetItem* parent = Parent(cleParent);
  if (!parent) return false;
  if (PeutAttendreSansIndex(cle)) IndexerAttentes();
  QTreeWidgetItem*& place = m_attenteDe[cle];
  if (place) return false;
  place = parent;
  QList<Attente>& attentes = m_attentes[parent];
  if (attentes.isEmpty()) parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  attentes.append({cle, texte, image, fond});
  return true;
}

bool ArbreSocietes::AjouterSansTexte(const QString& cleParent, const QString& cle, int image, qint64 fond) {
  if (!AjouterPlusTard(cleParent, cle, QString(), image, fond)) return false;
  m_aCompleter.insert(m_attenteDe.value(cle));
  return true;
}

bool ArbreSocietes::AjouterSansTextes(const QString& cleParent, QList<Attente> attentes) {
  QTreeWidgetItem* parent = Parent(cleParent);
  if (!parent) return false;
  if (attentes.isEmpty()) return true;
  QList<Attente>& liste = m_attentes[parent];
  if (liste.isEmpty()) parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  // The whole list of the parent waits for the index: the leaves it
  // already has there leave it.
  const auto noter = [this](const Attente& attente) {
    if (!attente.cle.isEmpty()) m_initialesNonIndexees |= quint64(1) << (attente.cle.at(0).unicode() % 64);
  };
  if (!m_nonIndexes.contains(parent)) {
    for (const Attente& attente : std::as_const(liste)) {
      m_attenteDe.remove(attente.cle);
      noter(attente);
    }
    m_attentesNonIndexees += liste.size();
    m_nonIndexes.append(parent);
  }
  for (const Attente& attente : std::as_const(attentes)) noter(attente);
  m_attentesNonIndexees += attentes.size();
  if (liste.isEmpty()) liste = std::move(attentes);
  else liste.append(std::move(attentes));
  m_aCompleter.insert(parent);
  return true;
}

bool ArbreSocietes::AEnfants(const QTreeWidgetItem& noeud) const {
  return noeud.childCount() > 0 || m_attentes.contains(const_cast<QTreeWidgetItem*>(&noeud));
}

void ArbreSocietes::Developper(QTreeWidgetItem& noeud) const {
  const auto trouve = m_attentes.find(&noeud);
  if (trouve == m_attentes.end()) return;
  const bool nonIndexes = OublierNonIndexes(&noeud);
  QList<Attente> attentes = std::move(trouve.value());
  m_attentes.erase(trouve);
  if (m_aCompleter.contains(&noeud)) {
    const QList<Attente> avant = attentes;  // shared until the completion changes it
    if (!m_completion || !m_completion(attentes)) {
      // Still to be read: nothing is made.
      m_attentes.insert(&noeud, avant);
      if (nonIndexes) {
        m_nonIndexes.append(&noeud);
        m_attentesNonIndexees += avant.size();
      }
      noeud.setExpanded(false);
      return;
    }
    m_aCompleter.remove(&noeud);
    // The leaves the completion took out are gone.
    QSet<QString> gardees;
    for (const Attente& attente : std::as_const(attentes)) gardees.insert(attente.cle);
    for (const Attente& attente : avant)
      if (!gardees.contains(attente.cle)) m_attenteDe.remove(attente.cle);
  }
  QList<QTreeWidgetItem*> feuilles;
  feuilles.reserve(attentes.size());
  for (const Attente& attente : attentes) {
    QTreeWidgetItem* feuille = Creer(attente.cle, attente.texte, attente.image);
    if (attente.fond >= 0) DefinirCouleurFond(*feuille, attente.fond);
    m_attenteDe.remove(attente.cle);
    m_index.insert(attente.cle, feuille);
    feuilles.append(feuille);
  }
  noeud.setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  noeud.addChildren(feuilles);
  RefaireOrdre(Racines());
}

void ArbreSocietes::DevelopperTout() {
  while (!m_attentes.isEmpty()) Developper(*m_attentes.begin().key());
}

QList<QTreeWidgetItem*> ArbreSocietes::Racines() const {
  QList<QTreeWidgetItem*> racines;
  for (int i = 0; i < m_controle.topLevelItemCount(); ++i) racines.append(m_controle.topLevelItem(i));
  return racines + m_racinesEnAttente;
}

QTreeWidgetItem* ArbreSocietes::Noeud(const QString& cle) const {
  // A key is a made node's or a waiting leaf's, never both.
  if (QTreeWidgetItem* noeud = m_index.value(cle)) return noeud;
  if (PeutAttendreSansIndex(cle)) IndexerAttentes();
  if (QTreeWidgetItem* parent = m_attenteDe.value(cle)) Developper(*parent);
  return m_index.value(cle);
}

void ArbreSocietes::Oublier(QTreeWidgetItem* noeud) {
  m_dernierParent = nullptr;
  QSet<QTreeWidgetItem*> partants;
  QList<QTreeWidgetItem*> aVoir{noeud};
  while (!aVoir.isEmpty()) {
    QTreeWidgetItem* n = aVoir.takeLast();
    partants.insert(n);
    m_index.remove(Cle(*n));
    OublierNonIndexes(n);
    for (const Attente& attente : m_attentes.take(n)) m_attenteDe.remove(attente.cle);
    m_aCompleter.remove(n);
    for (int i = 0; i < n->childCount(); ++i) aVoir.append(n->child(i));
  }
  std::erase_if(m_ordre, [&](QTreeWidgetItem* n) { return partants.contains(n); });
}

void ArbreSocietes::Supprimer(const QString& cle) {
  if (!m_index.contains(cle) && PeutAttendreSansIndex(cle)) IndexerAttentes();
  if (QTreeWidgetItem* parent = m_attenteDe.take(cle)) {
    QList<Attente>& attentes = m_attentes[parent];
    attentes.removeIf([&](const Attente& attente) { return attente.cle == cle; });
    if (attentes.isEmpty()) {
      m_attentes.remove(parent);
      m_aCompleter.remove(parent);
      parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
    return;
  }
  QTreeWidgetItem* noeud = m_index.value(cle);
  if (!noeud) return;
  Oublier(noeud);
  m_racinesEnAttente.removeOne(noeud);
  delete noeud;
}

void ArbreSocietes::Vider() {
  m_dernierParent = nullptr;
  m_index.clear();
  m_ordre.clear();
  m_attentes.clear();
  m_attenteDe.clear();
  m_aCompleter.clear();
  m_nonIndexes.clear();
  m_attentesNonIndexees = 0;
  m_initialesNonIndexees = 0;
  qDeleteAll(m_racinesEnAttente);
  m_racinesEnAttente.clear();
  m_controle.clear();
}

void ArbreSocietes::Suspendre() {
  if (m_suspendu) return;
  m_suspendu = true;
  m_controle.setUpdatesEnabled(false);
}

void ArbreSocietes::Reprendre() {
  if (!m_suspendu) return;
  m_suspendu = false;
  if (!m_racinesEnAttente.isEmpty()) m_controle.addTopLevelItems(m_racinesEnAttente);
  m_racinesEnAttente.clear();
  m_controle.setUpdatesEnabled(true);
}

void ArbreSocietes::DeplierTout() {
  Reprendre();
  DevelopperTout();
  m_controle.expandAll();
}

void ArbreSocietes::Deplier(const QString& cle) {
  Reprendre();
  if (QTreeWidgetItem* noeud = Noeud(cle)) {
    Developper(*noeud);
    noeud->setExpanded(true);
  }
}

namespace {

// Groups bear the group picture; leaves (companies, contacts, the
// placeholder of a heavy group) do not.
bool EstFeuille(const QTreeWidgetItem& noeud) { return ImageDe(noeud) != ReglesListe::kImageGroupe; }

bool EstSansValeur(const QTreeWidgetItem& noeud) {
  const QString cle = Arbres::Cle(noeud);
  return cle == ReglesListe::kSansValeur || cle == ReglesListe::kRegionInconnue;
}

struct Triable {
  QTreeWidgetItem* noeud;
  QByteArray texte;
  int rang;  // 0: N.C., 1: other groups, 2: leaves
};

void Detacher(QTreeWidgetItem* parent, QTreeWidget& controle, QList<QTreeWidgetItem*>& enfants) {
  enfants = parent ? parent->takeChildren() : QList<QTreeWidgetItem*>();
  if (!parent) {
    while (controle.topLevelItemCount() > 0) enfants.append(controle.takeTopLevelItem(0));
  }
}

}  // namespace

namespace {

// The text of the first column, as text(0) gives it, without a copy when
// the node holds it as a text.
QString TexteDe(const QTreeWidgetItem& noeud, const QString*& vue) {
  if (const NoeudArbre* n = CommeNoeud(noeud); n && n->Texte() && n->Texte()->metaType() == QMetaType::fromType<QString>()) {
    vue = static_cast<const QString*>(n->Texte()->constData());
    return QString();
  }
  vue = nullptr;
  return noeud.text(0);
}

// A text's UTF-8 bytes, the bytes toUtf8() gives ('?' for a half of a
// surrogate pair standing alone), written into a buffer kept from one text
// to the next: no block made per text.
class TamponUtf8 {
 public:
  QByteArrayView Ecrire(const QTreeWidgetItem& noeud) {
    const QString* vue = nullptr;
    const QString copie = TexteDe(noeud, vue);
    const QString& texte = vue ? *vue : copie;
    if (m_octets.size() < size_t(texte.size()) * 3) m_octets.resize(size_t(texte.size()) * 3);
    char* fin = m_octets.data();
    const char16_t* c = reinterpret_cast<const char16_t*>(texte.constData());
    const char16_t* const finTexte = c + texte.size();
    for (; c != finTexte; ++c) {
      const char32_t u = *c;
      if (u < 0x80) {
        *fin++ = char(u);
      } else if (u < 0x800) {
        *fin++ = char(0xC0 | u >> 6);
        *fin++ = char(0x80 | (u & 0x3F));
      } else if (QChar::isHighSurrogate(u) && c + 1 != finTexte && QChar::isLowSurrogate(c[1])) {
        const char32_t point = QChar::surrogateToUcs4(char16_t(u), *++c);
        *fin++ = char(0xF0 | point >> 18);
        *fin++ = char(0x80 | (point >> 12 & 0x3F));
        *fin++ = char(0x80 | (point >> 6 & 0x3F));
        *fin++ = char(0x80 | (point & 0x3F));
      } else if (QChar::isSurrogate(u)) {
        *fin++ = '?';
      } else {
        *fin++ = char(0xE0 | u >> 12);
        *fin++ = char(0x80 | (u >> 6 & 0x3F));
        *fin++ = char(0x80 | (u & 0x3F));
      }
    }
    return QByteArrayView(m_octets.data(), fin - m_octets.data());
  }

 private:
  std::vector<char> m_octets;
};

}  // namespace

bool ArbreSocietes::TrierEnfants(QList<QTreeWidgetItem*>& enfants, bool groupes, bool feuilles) const {
  if (enfants.size() < 2) return false;
  const auto rangDe = [](const QTreeWidgetItem& enfant) { return EstFeuille(enfant) ? 2 : EstSansValeur(enfant) ? 0 : 1; };
  // Whether a goes before b by their ranks alone; nothing when their texts
  // decide.
  const auto avantRangs = [&](int rangA, int rangB) -> std::optional<bool> {
    const bool feuilleA = rangA == 2, feuilleB = rangB == 2;
    if (feuilleA != feuilleB) return feuilleB;
    if (!(feuilleA ? feuilles : groupes)) return false;
    if (rangA != rangB) return rangA < rangB;
    return std::nullopt;  // by their texts
  };
  // The rows of a build mostly come in this order already: each child is
  // compared with the one before it, their texts written in two buffers in
  // turn when the ranks leave it to them; the sort, which keeps a copy of
  // every text, runs only when a child is out of place.
  {
    TamponUtf8 tampons[2];
    QByteArrayView textePrecedent;
    bool precedentEcrit = false;
    int rangPrecedent = 0;
    for (qsizetype i = 0; i < enfants.size(); ++i) {
      const QTreeWidgetItem& enfant = *enfants.at(i);
      const int rang = rangDe(enfant);
      QByteArrayView texte;
      bool ecrit = false;
      if (i > 0) {
        bool avantLePrecedent = false;
        if (const std::optional<bool> parRang = avantRangs(rang, rangPrecedent)) {
          avantLePrecedent = *parRang;
        } else {
          if (!precedentEcrit) textePrecedent = tampons[(i - 1) % 2].Ecrire(*enfants.at(i - 1));
          texte = tampons[i % 2].Ecrire(enfant);
          ecrit = true;
          avantLePrecedent = OrdreFrancais::Comparer(texte.data(), int(texte.size()), textePrecedent.data(),
                                                     int(textePrecedent.size())) < 0;
        }
        if (avantLePrecedent) break;
      }
      if (i + 1 == enfants.size()) return false;
      textePrecedent = texte;
      precedentEcrit = ecrit;
      rangPrecedent = rang;
    }
  }
  std::vector<Triable> triables;
  triables.reserve(enfants.size());
  for (QTreeWidgetItem* enfant : std::as_const(enfants)) triables.push_back({enfant, enfant->text(0).toUtf8(), rangDe(*enfant)});
  const auto avant = [&](const Triable& a, const Triable& b) {
    if (const std::optional<bool> parRang = avantRangs(a.rang, b.rang)) return *parRang;
    return OrdreFrancais::Comparer(a.texte.constData(), int(a.texte.size()), b.texte.constData(),
                                   int(b.texte.size())) < 0;
  };
  std::stable_sort(triables.begin(), triables.end(), avant);
  enfants.clear();
  for (const Triable& t : triables) enfants.append(t.noeud);
  return true;
}

// Waiting nodes are leaves: they go in the French order of their texts, as
// TrierEnfants puts the leaves it is given.
void ArbreSocietes::TrierAttentes(QList<Attente>& attentes) const {
  std::vector<std::pair<QByteArray, Attente*>> triables;
  triables.reserve(attentes.size());
  for (Attente& attente : attentes) triables.emplace_back(attente.texte.toUtf8(), &attente);
  const auto avant = [](const auto& a, const auto& b) {
    return OrdreFrancais::Comparer(a.first.constData(), int(a.first.size()), b.first.constData(),
                                   int(b.first.size())) < 0;
  };
  if (std::is_sorted(triables.begin(), triables.end(), avant)) return;
  std::stable_sort(triables.begin(), triables.end(), avant);
  QList<Attente> rangees;
  rangees.reserve(attentes.size());
  for (auto& t : triables) rangees.append(std::move(*t.second));
  attentes = std::move(rangees);
}

void ArbreSocietes::RefaireOrdre(const QList<QTreeWidgetItem*>& racines, const Rangement& ranger) const {
  m_ordre.clear();
  std::vector<QTreeWidgetItem*> feuillesVues;
  std::vector<QTreeWidgetItem*> aVoir(racines.rbegin(), racines.rend());
  while (!aVoir.empty()) {
    QTreeWidgetItem* noeud = aVoir.back();
    aVoir.pop_back();
    // By what it holds, since the marks of the symbols change the pictures.
    (EstFeuille(*noeud) && !AEnfants(*noeud) ? feuillesVues : m_ordre).push_back(noeud);
    if (noeud->childCount() == 0) continue;
    if (ranger) {
      QList<QTreeWidgetItem*> enfants;
      enfants.reserve(noeud->childCount());
      for (int i = 0; i < noeud->childCount(); ++i) enfants.append(noeud->child(i));
      // Taken out and put back only when their order changes.
      if (ranger(enfants)) {
        noeud->takeChildren();
        noeud->addChildren(enfants);
      }
    }
    for (int i = noeud->childCount() - 1; i >= 0; --i) aVoir.push_back(noeud->child(i));
  }
  m_ordre.insert(m_ordre.end(), feuillesVues.begin(), feuillesVues.end());
}

void ArbreSocietes::Trier(bool groupes, bool feuilles) {
  if (feuilles) {
    for (auto it = m_attentes.begin(); it != m_attentes.end(); ++it)
      if (!m_aCompleter.contains(it.key())) TrierAttentes(it.value());
  }
  const Vue vue = EtatVue();
  const bool suspendu = m_suspendu;
  QList<QTreeWidgetItem*> racines;
  Detacher(nullptr, m_controle, racines);
  racines += m_racinesEnAttente;
  m_racinesEnAttente.clear();
  const Rangement ranger = [&](QList<QTreeWidgetItem*>& enfants) { return TrierEnfants(enfants, groupes, feuilles); };
  ranger(racines);
  RefaireOrdre(racines, ranger);
  if (suspendu) m_racinesEnAttente = racines;
  else m_controle.addTopLevelItems(racines);
  RetablirVue(vue);
}

ArbreSocietes::Vue ArbreSocietes::EtatVue() const {
  Vue vue;
  // Read from the view itself, which a caller may have emptied directly.
  // A node without children shows nothing expanded: its state is not asked
  // (the view's answer costs a search of the node among its brothers).
  for (QTreeWidgetItemIterator it(&m_controle); *it; ++it) {
    if (AEnfants(**it) && (*it)->isExpanded()) vue.deplies << Cle(**it);
  }
  if (QTreeWidgetItem* courant = m_controle.currentItem()) vue.courant = Cle(*courant);
  return vue;
}

void ArbreSocietes::RetablirVue(const Vue& vue) {
  if (m_suspendu) return;
  for (const QString& cle : vue.deplies) {
    if (QTreeWidgetItem* noeud = Noeud(cle)) {
      Developper(*noeud);
      noeud->setExpanded(true);
    }
  }
  if (QTreeWidgetItem* courant = Noeud(vue.courant)) m_controle.setCurrentItem(courant);
}

QString ArbreSocietes::Cle(const QTreeWidgetItem& noeud) { return Arbres::Cle(noeud); }

void ArbreSocietes::DefinirImage(QTreeWidgetItem& noeud, int image) const {
  if (image < 1 || image > m_images.size()) return;
  // The symbols set again the picture most nodes already bear.
  if (noeud.data(0, Arbres::RoleImage) == QVariant(image)) return;
  noeud.setData(0, Arbres::RoleImage, image);
  noeud.setIcon(0, m_images.at(image - 1));
}

void ArbreSocietes::DefinirCouleurTexte(QTreeWidgetItem& noeud, qint64 couleur) {
  Arbres::DefinirCouleurTexte(noeud, couleur);
}

void ArbreSocietes::DefinirCouleurFond(QTreeWidgetItem& noeud, qint64 couleur) {
  noeud.setBackground(0, QColor(int(couleur & 0xFF), int(couleur >> 8 & 0xFF), int(couleur >> 16 & 0xFF)));
}

void ArbreSocietes::DefinirGras(QTreeWidgetItem& noeud, bool gras) { Arbres::DefinirGras(noeud, gras); }
