#include "platform/courrier/MessageRecu.h"
#include "platform/courrier/MotsEncodes.h"

#include <gmime/gmime.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace CourrierRecu {

namespace {

// Whether every CR is followed by LF and every LF preceded by CR. The
// searches jump from one line end to the next (a vector search in Qt and
// in the C library) instead of testing each character: there are as many
// LF as CR once each CR is seen followed by its LF.
template <typename Vue, typename Caractere>
bool DejaEnCRLF(Vue texte, Caractere cr, Caractere lf) {
  const qsizetype n = texte.size();
  qsizetype retours = 0;
  for (qsizetype i = texte.indexOf(cr); i >= 0; i = i + 2 < n ? texte.indexOf(cr, i + 2) : -1, ++retours)
    if (i + 1 >= n || texte[i + 1] != lf) return false;
  qsizetype sauts = 0;
  for (qsizetype i = texte.indexOf(lf); i >= 0 && sauts <= retours; i = i + 1 < n ? texte.indexOf(lf, i + 1) : -1)
    ++sauts;
  return sauts == retours;
}

}  // namespace

bool DejaEnCRLF(QStringView texte) { return DejaEnCRLF(texte, QChar(u'\r'), QChar(u'\n')); }
bool DejaEnCRLF(QByteArrayView octets) { return DejaEnCRLF(octets, '\r', '\n'); }

// g_utf8_validate of the bytes, the runs of plain ASCII passed eight bytes at
// a time: the bytes are valid when each of their characters is, and each
// character that is not plain ASCII (a NUL byte included) is judged by GLib
// itself, on the bytes its first byte announces.
bool Utf8Valide(const char* octets, qsizetype n) {
  const auto* p = reinterpret_cast<const unsigned char*>(octets);
  qsizetype i = 0;
  while (i < n) {
    while (i + 8 <= n) {
      std::uint64_t mot;
      std::memcpy(&mot, p + i, 8);
      // A byte from 0x80 on, or a NUL byte, stops the run.
      const std::uint64_t hauts = mot & 0x8080808080808080ull;
      const std::uint64_t nuls = (mot - 0x0101010101010101ull) & ~mot & 0x8080808080808080ull;
      if ((hauts | nuls) != 0) break;
      i += 8;
    }
    while (i < n && p[i] != 0 && p[i] < 0x80) ++i;
    if (i == n) break;
    const unsigned char premier = p[i];
    const qsizetype longueur = premier >= 0xF0 ? 4 : premier >= 0xE0 ? 3 : premier >= 0xC0 ? 2 : 1;
    const qsizetype reste = qMin(longueur, n - i);
    if (!g_utf8_validate(octets + i, gssize(reste), nullptr)) return false;
    i += reste;
  }
  return true;
}

QString VersCRLF(const QString& texte) {
  const char16_t* p = reinterpret_cast<const char16_t*>(texte.utf16());
  const qsizetype n = texte.size();
  // A text whose every CR is followed by LF and every LF preceded by CR is
  // already in that form (the common case: the mail's own CR LF).
  if (DejaEnCRLF(texte)) return texte;
  std::vector<char16_t> resultat;
  resultat.reserve(size_t(n + n / 32));
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c == u'\r') {
      resultat.push_back(u'\r');
      resultat.push_back(u'\n');
      if (i + 1 < n && p[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      resultat.push_back(u'\r');
      resultat.push_back(u'\n');
    } else {
      resultat.push_back(c);
    }
  }
  return QString(reinterpret_cast<const QChar*>(resultat.data()), qsizetype(resultat.size()));
}

QString NomFichierSur(const QString& nom) {
  QString n = nom;
  n.replace(u'\\', u'/');
  n = n.mid(n.lastIndexOf(u'/') + 1);
  QString sur;
  for (QChar c : n) {
    if (c.unicode() < 32 || c.unicode() == 127) continue;
    if (QStringView(u"<>:\"|?*").contains(c)) continue;
    sur += c;
  }
  sur = sur.trimmed();
  while (sur.startsWith(u'.')) sur.remove(0, 1);
  while (sur.endsWith(u'.') || sur.endsWith(u' ')) sur.chop(1);
  return sur.left(200);
}

QString NomLibre(const QDir& dossier, const QString& nom) {
  const QFileInfo info(nom);
  const QString base = info.completeBaseName();
  const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  QString libre = nom;
  for (int n = 2; QFileInfo::exists(dossier.filePath(libre)) || QFileInfo::exists(dossier.filePath(libre + QStringLiteral(".part"))); ++n)
    libre = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
  return libre;
}

}  // namespace CourrierRecu

namespace {

QString TexteUtf8(const char* texte) { return texte ? QString::fromUtf8(texte) : QString(); }

QString TexteLibere(char* texte) {
  const QString resultat = TexteUtf8(texte);
  g_free(texte);
  return resultat;
}

// A header's bytes as written in the mail, folding kept.
QByteArray OctetsBruts(GMimeObject* objet, const char* nom) {
  GMimeHeaderList* entetes = g_mime_object_get_header_list(objet);
  GMimeHeader* entete = entetes ? g_mime_header_list_get_header(entetes, nom) : nullptr;
  return entete ? QByteArray(g_mime_header_get_raw_value(entete)) : QByteArray();
}

// A header's value as written in the mail, on one line.
QString ValeurBrute(GMimeObject* objet, const char* nom) {
  GMimeHeaderList* entetes = g_mime_object_get_header_list(objet);
  GMimeHeader* entete = entetes ? g_mime_header_list_get_header(entetes, nom) : nullptr;
  if (!entete) return QString();
  QString valeur = TexteUtf8(g_mime_header_get_raw_value(entete));
  valeur.remove(u'\r');
  valeur.remove(u'\n');
  return valeur.trimmed();
}

QByteArray ContenuDecode(GMimePart* partie) {
  GMimeDataWrapper* contenu = g_mime_part_get_content(partie);
  if (!contenu) return QByteArray();
  GMimeStream* flux = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(contenu, flux);
  GByteArray* octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux));
  QByteArray resultat(reinterpret_cast<const char*>(octets->data), static_cast<qsizetype>(octets->len));
  g_object_unref(flux);
  return resultat;
}

// The display name of the first address of a header, its encoded-words
// decoded by our own reader when it has some (see MotsEncodes.h).
QString NomAffiche(GMimeObject* objet, const char* entete, const QString& luParGMime) {
  const QByteArray brut = OctetsBruts(objet, entete);
  if (!brut.contains("=?")) return luParGMime;
  const QString nom = CourrierRecu::NomPremiereAdresse(brut);
  return nom.isNull() ? luParGMime : nom;
}

// The part's text in its declared charset; undeclared or unknown charsets
// are read as UTF-8 when the bytes are UTF-8, else as Windows-1252.
QString TextePartie(GMimePart* partie) {
  const QByteArray octets = ContenuDecode(partie);
  if (octets.isEmpty()) return QString();
  const char* jeu = g_mime_object_get_content_type_parameter(GMIME_OBJECT(partie), "charset");
  if (jeu && g_ascii_strcasecmp(jeu, "utf-8") != 0 && g_ascii_strcasecmp(jeu, "us-ascii") != 0) {
    const QString texte = CourrierRecu::ConvertirDepuisJeu(octets, jeu);
    if (!texte.isNull()) return texte;
  }
  if (CourrierRecu::Utf8Valide(octets.constData(), octets.size())) return QString::fromUtf8(octets);
  return CourrierRecu::ConvertirDepuisJeu(octets, "WINDOWS-1252");
}

}  // namespace

struct MessageRecu::Donnees {
  GMimeMessage* message = nullptr;
  QByteArray brut;
  // brut's bytes as GLib's array, read by GMime's streams without a copy;
  // freed (but not the bytes) once the message and its streams are gone.
  GByteArray* octetsGMime = nullptr;
  QString entetes, dateTexte, uidl, adresse, nom, destinataire, sujet, corps, html, cle, erreur;
  QDateTime date;
  bool aHtml = false;
  mutable QString texteMime;
  mutable bool texteMimeFait = false;
  std::vector<GMimePart*> piecesJointes;

  ~Donnees() {
    if (message) g_object_unref(message);
    if (octetsGMime) g_byte_array_free(octetsGMime, FALSE);
  }

  void Parcourir(GMimeObject* objet, GMimePart*& texte, GMimePart*& partieHtml) {
    if (GMIME_IS_MULTIPART(objet)) {
      GMimeMultipart* multi = GMIME_MULTIPART(objet);
      const int n = g_mime_multipart_get_count(multi);
      for (int i = 0; i < n; ++i) Parcourir(g_mime_multipart_get_part(multi, i), texte, partieHtml);
      return;
    }
    if (!GMIME_IS_PART(objet)) return;  // an attached message stays in the raw text
    GMimePart* partie = GMIME_PART(objet);
    GMimeContentType* type = g_mime_object_get_content_type(objet);
    const bool jointe = g_mime_part_is_attachment(partie) || g_mime_part_get_filename(partie);
    if (!jointe && GMIME_IS_TEXT_PART(objet)) {
      if (!texte && g_mime_content_type_is_type(type, "text", "plain")) {
        texte = partie;
        return;
      }
      if (!partieHtml && g_mime_content_type_is_type(type, "text", "html")) {
        partieHtml = partie;
        return;
      }
    }
    if (jointe) piecesJointes.push_back(partie);
  }

  void Lire() {
    GMimeObject* objet = GMIME_OBJECT(message);
    entetes = CourrierRecu::VersCRLF(TexteLibere(g_mime_object_get_headers(objet, nullptr))).trimmed();

    if (GDateTime* instant = g_mime_message_get_date(message)) {
      date = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(instant)).toLocalTime();
      dateTexte = ValeurBrute(objet, "Date");
    }

    if (InternetAddressList* de = g_mime_message_get_from(message);
        de && internet_address_list_length(de) > 0) {
      InternetAddress* premiere = internet_address_list_get_address(de, 0);
      if (INTERNET_ADDRESS_IS_MAILBOX(premiere)) {
        adresse = TexteUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(premiere)));
        nom = NomAffiche(objet, "From", TexteUtf8(internet_address_get_name(premiere)));
      }
    }
    if (InternetAddressList* a = g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_TO);
        a && internet_address_list_length(a) > 0)
      destinataire = NomAffiche(objet, "To", TexteUtf8(internet_address_get_name(internet_address_list_get_address(a, 0))));
    sujet = TexteUtf8(g_mime_message_get_subject(message));
    if (const QByteArray brut = OctetsBruts(objet, "Subject"); brut.contains("=?"))
      sujet = CourrierRecu::DecoderMotsEncodes(brut);

    GMimePart* texte = nullptr;
    GMimePart* partieHtml = nullptr;
    if (GMimeObject* corpsMime = g_mime_message_get_mime_part(message))
      Parcourir(corpsMime, texte, partieHtml);
    if (texte) corps = CourrierRecu::VersCRLF(TextePartie(texte));
    if (partieHtml) {
      aHtml = true;
      html = CourrierRecu::VersCRLF(TextePartie(partieHtml));
    }

    const QString source = ValeurBrute(objet, "Message-Id") + u'\n' + ValeurBrute(objet, "Date") + u'\n' + adresse +
                           u'\n' + ValeurBrute(objet, "Subject");
    cle = QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex());
  }
};

MessageRecu::MessageRecu() : d(std::make_shared<Donnees>()) {}

MessageRecu MessageRecu::DepuisOctets(const QByteArray& brut) {
  CourrierRecu::InitialiserGMime();
  MessageRecu recu;
  recu.d->brut = brut;
  // Bytes that the array does not own (QByteArray::fromRawData) may go away
  // before the message: those are copied.
  if (!recu.d->brut.data_ptr().isMutable()) recu.d->brut = QByteArray(brut.constData(), brut.size());
  // The stream reads the message's own bytes (kept as long as the message,
  // and never written: GMime only reads them) instead of a copy of them;
  // it does not own them and leaves them to ~Donnees.
  recu.d->octetsGMime = g_byte_array_new_take(
      reinterpret_cast<guint8*>(const_cast<char*>(recu.d->brut.constData())), static_cast<gsize>(recu.d->brut.size()));
  GMimeStream* flux = g_mime_stream_mem_new_with_byte_array(recu.d->octetsGMime);
  g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(flux), FALSE);
  GMimeParser* analyseur = g_mime_parser_new_with_stream(flux);
  GMimeParserOptions* options = g_mime_parser_options_new();
  g_mime_parser_options_set_rfc2047_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
  const char* jeux[] = {"UTF-8", "windows-1252", nullptr};
  g_mime_parser_options_set_fallback_charsets(options, jeux);
  recu.d->message = g_mime_parser_construct_message(analyseur, options);
  g_mime_parser_options_free(options);
  g_object_unref(analyseur);
  g_object_unref(flux);
  if (recu.d->message)
    recu.d->Lire();
  else
    recu.d->erreur = QStringLiteral("Le message reçu ne peut pas être lu.");
  return recu;
}

MessageRecu MessageRecu::DepuisFichier(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) {
    MessageRecu vide;
    vide.d->erreur = QStringLiteral("Impossible de lire le fichier %1 : %2").arg(chemin, fichier.errorString());
    return vide;
  }
  return DepuisOctets(fichier.readAll());
}

bool MessageRecu::EstCharge() const { return d->message != nullptr; }
QString MessageRecu::Entetes() const { return d->entetes; }
QString MessageRecu::DateTexte() const { return d->dateTexte; }
QDateTime MessageRecu::Date() const { return d->date; }
QString MessageRecu::Uidl() const { return d->uidl; }
void MessageRecu::DefinirUidl(const QString& uidl) { d->uidl = uidl; }
QString MessageRecu::AdresseExpediteur() const { return d->adresse; }
QString MessageRecu::NomExpediteur() const { return d->nom; }
QString MessageRecu::NomDestinataire() const { return d->destinataire; }
QString MessageRecu::Sujet() const { return d->sujet; }
QString MessageRecu::TexteCorps() const { return d->corps; }
bool MessageRecu::APartieHtml() const { return d->aHtml; }
QString MessageRecu::PartieHtml() const { return d->html; }
QString MessageRecu::CleGlobale() const { return d->cle; }
const QByteArray& MessageRecu::Brut() const { return d->brut; }
QString MessageRecu::DerniereErreur() const { return d->erreur; }

namespace {

// The raw bytes with CR LF line ends; the common case, a mail already in
// CR LF, is only read.
QByteArray OctetsEnCRLF(const QByteArray& brut) {
  const char* p = brut.constData();
  const qsizetype n = brut.size();
  if (CourrierRecu::DejaEnCRLF(QByteArrayView(brut))) return brut;
  QByteArray resultat;
  resultat.reserve(n + n / 32);
  for (qsizetype i = 0; i < n; ++i) {
    if (p[i] == '\r') {
      resultat += "\r\n";
      if (i + 1 < n && p[i + 1] == '\n') ++i;
    } else if (p[i] == '\n') {
      resultat += "\r\n";
    } else {
      resultat += p[i];
    }
  }
  return resultat;
}

}  // namespace

QString MessageRecu::TexteMime() const {
  if (!d->texteMimeFait) {
    d->texteMime = QString::fromLatin1(OctetsEnCRLF(d->brut));
    d->texteMimeFait = true;
  }
  return d->texteMime;
}

QString MessageRecu::DebutTexteMime(qsizetype longueur) const {
  if (d->texteMimeFait || longueur >= d->brut.size()) return TexteMime().left(longueur);
  return QString::fromLatin1(OctetsEnCRLF(d->brut.left(longueur))).left(longueur);
}

namespace {

// Written beside the target, then renamed to it: a reader never sees half
// a file. An existing file of that name is kept and the write fails (the
// rename of Qt never replaces).
bool EcrireSansRemplacer(const QString& chemin, const QByteArray& octets, QString& erreur) {
  const QString provisoire = chemin + QStringLiteral(".part");
  QFile fichier(provisoire);
  bool ok = fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) && fichier.write(octets) == octets.size();
  if (ok) fichier.close();
  if (ok) ok = QFile::rename(provisoire, chemin);
  if (!ok) {
    erreur = QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(chemin, fichier.errorString());
    QFile::remove(provisoire);
  }
  return ok;
}

// Written beside the target in one open, write and close, then renamed over
// it, which replaces it in one step: a reader sees the old file or the new
// one, never half a file.
bool EcrireEtRemplacer(const QString& chemin, const QByteArray& octets, QString& erreur) {
  const QByteArray cible = QFile::encodeName(chemin);
  const QByteArray provisoire = cible + QByteArrayLiteral(".part");
  const int fichier = ::open(provisoire.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  int code = fichier < 0 ? errno : 0;
  for (qsizetype fait = 0; code == 0 && fait < octets.size();) {
    const ssize_t ecrits = ::write(fichier, octets.constData() + fait, size_t(octets.size() - fait));
    if (ecrits < 0 && errno == EINTR) continue;
    if (ecrits <= 0) code = ecrits < 0 ? errno : EIO;
    else fait += ecrits;
  }
  if (fichier >= 0 && ::close(fichier) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(provisoire.constData(), cible.constData()) != 0) code = errno;
  if (code == 0) return true;
  erreur = QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(chemin, QString::fromLocal8Bit(std::strerror(code)));
  if (fichier >= 0) ::unlink(provisoire.constData());
  return false;
}

}  // namespace

bool MessageRecu::EnregistrerEml(const QString& chemin) const { return EcrireEtRemplacer(chemin, d->brut, d->erreur); }

int MessageRecu::NombrePiecesJointes() const { return int(d->piecesJointes.size()); }

QString MessageRecu::NomPieceJointe(int rang) const {
  if (rang < 1 || rang > NombrePiecesJointes()) return {};
  return TexteUtf8(g_mime_part_get_filename(d->piecesJointes.at(rang - 1)));
}

QByteArray MessageRecu::ContenuPieceJointe(int rang) const {
  if (rang < 1 || rang > NombrePiecesJointes()) return {};
  return ContenuDecode(d->piecesJointes.at(rang - 1));
}

int MessageRecu::EnregistrerPiecesJointes(const QString& dossier) const {
  const QDir cible(dossier);
  bool toutes = true;
  int rang = 0;
  for (GMimePart* partie : d->piecesJointes) {
    ++rang;
    QString nom = CourrierRecu::NomFichierSur(TexteUtf8(g_mime_part_get_filename(partie)));
    if (nom.isEmpty()) nom = QStringLiteral("piece-jointe-%1").arg(rang);
    // A company folder holds the firm's own documents too: a part named like
    // one of them is saved beside it, never over it.
    toutes = EcrireSansRemplacer(cible.filePath(CourrierRecu::NomLibre(cible, nom)), ContenuDecode(partie), d->erreur) &&
             toutes;
  }
  return toutes ? 1 : 0;
}
