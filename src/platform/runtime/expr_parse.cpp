// The lexer and parser of stored expression text.
//
// Precedence, loosest first: the list (,), assignment (:=, right to left),
// .OR., .AND., .NOT. / !, comparisons (= == != <> # < <= > >= $), + -,
// * / %, unary - +, then postfix message sends (:), elements ([]) and
// calls. Names are case-blind; functions and variables have separate name
// spaces; a function must be registered at the compile's trust.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/runtime/expr_nodes.h"

namespace quim::rt::expr {

namespace {

enum class Tok {
  End,
  Number,
  String,
  Name,
  True,
  False,
  And,
  Or,
  Not,  // .NOT. and !
  LParen,
  RParen,
  LBrace,
  RBrace,
  LBracket,
  RBracket,
  Pipe,
  Comma,
  Colon,
  Assign,  // :=
  Arrow,   // ->
  Amp,     // & (macro)
  At,      // @ (by reference)
  Plus,
  Minus,
  Star,
  Slash,
  Percent,
  Eq,       // =
  ExactEq,  // ==
  Ne,       // != <> #
  Lt,
  Le,
  Gt,
  Ge,
  Dollar,
};

struct Token {
  Tok kind = Tok::End;
  std::size_t pos = 0;  // offset of the first byte
  std::size_t end = 0;  // offset after the last byte
  std::string_view text;
};

[[noreturn]] void fail(std::string description, int gencode = EG_SYNTAX) {
  throw CompileError{gencode, std::move(description)};
}

bool is_name_start(unsigned char c) { return std::isalpha(c) || c == '_'; }
bool is_name_char(unsigned char c) { return std::isalnum(c) || c == '_'; }

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  Token next() {
    skip_blank();
    Token t;
    t.pos = i_;
    if (i_ >= s_.size()) {
      t.end = i_;
      return t;
    }
    unsigned char c = static_cast<unsigned char>(s_[i_]);
    auto one = [&](Tok k, std::size_t n = 1) {
      t.kind = k;
      i_ += n;
      return finish(t);
    };
    char n1 = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
    if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(n1)))) {
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      if (i_ + 1 < s_.size() && s_[i_] == '.' && std::isdigit(static_cast<unsigned char>(s_[i_ + 1]))) {
        ++i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      }
      if (i_ < s_.size() && is_name_char(static_cast<unsigned char>(s_[i_]))) fail("Bad number");
      t.kind = Tok::Number;
      return finish(t);
    }
    if (is_name_start(c)) {
      while (i_ < s_.size() && is_name_char(static_cast<unsigned char>(s_[i_]))) ++i_;
      t.kind = Tok::Name;
      return finish(t);
    }
    switch (c) {
      case '"':
      case '\'': {
        std::size_t close = s_.find(static_cast<char>(c), i_ + 1);
        if (close == std::string_view::npos) fail("Unterminated string");
        i_ = close + 1;
        t.kind = Tok::String;
        finish(t);
        t.text = s_.substr(t.pos + 1, close - t.pos - 1);
        return t;
      }
      case '.': {
        std::size_t close = s_.find('.', i_ + 1);
        if (close == std::string_view::npos || close - i_ > 4) fail("Unexpected '.'");
        std::string word = upper_ascii(s_.substr(i_ + 1, close - i_ - 1));
        Tok k;
        if (word == "T" || word == "Y")
          k = Tok::True;
        else if (word == "F" || word == "N")
          k = Tok::False;
        else if (word == "AND")
          k = Tok::And;
        else if (word == "OR")
          k = Tok::Or;
        else if (word == "NOT")
          k = Tok::Not;
        else
          fail("Unexpected '.'");
        return one(k, close + 1 - i_);
      }
      case '(':
        return one(Tok::LParen);
      case ')':
        return one(Tok::RParen);
      case '{':
        return one(Tok::LBrace);
      case '}':
        return one(Tok::RBrace);
      case '[':
        return one(Tok::LBracket);
      case ']':
        return one(Tok::RBracket);
      case '|':
        return one(Tok::Pipe);
      case ',':
        return one(Tok::Comma);
      case ':':
        return n1 == '=' ? one(Tok::Assign, 2) : one(Tok::Colon);
      case '&':
        return one(Tok::Amp);
      case '@':
        return one(Tok::At);
      case '+':
        return one(Tok::Plus);
      case '-':
        return n1 == '>' ? one(Tok::Arrow, 2) : one(Tok::Minus);
      case '*':
        return one(Tok::Star);
      case '/':
        return one(Tok::Slash);
      case '%':
        return one(Tok::Percent);
      case '$':
        return one(Tok::Dollar);
      case '#':
        return one(Tok::Ne);
      case '=':
        return n1 == '=' ? one(Tok::ExactEq, 2) : one(Tok::Eq);
      case '!':
        return n1 == '=' ? one(Tok::Ne, 2) : one(Tok::Not);
      case '<':
        if (n1 == '>') return one(Tok::Ne, 2);
        return n1 == '=' ? one(Tok::Le, 2) : one(Tok::Lt);
      case '>':
        return n1 == '=' ? one(Tok::Ge, 2) : one(Tok::Gt);
      default:
        break;
    }
    fail("Unexpected character");
  }

 private:
  Token finish(Token& t) {
    t.end = i_;
    t.text = s_.substr(t.pos, i_ - t.pos);
    return t;
  }

  // Blanks, line ends, and comments (// or && to the end of the line).
  void skip_blank() {
    while (i_ < s_.size()) {
      char c = s_[i_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++i_;
        continue;
      }
      if (i_ + 1 < s_.size() && ((c == '/' && s_[i_ + 1] == '/') || (c == '&' && s_[i_ + 1] == '&'))) {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
        continue;
      }
      break;
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

Usual number_value(std::string_view t) {
  std::size_t dot = t.find('.');
  if (dot == std::string_view::npos) {
    long long v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return Usual(v);
    return Usual::number(std::strtod(std::string(t).c_str(), nullptr), 0, 0);
  }
  double v = std::strtod(std::string(t).c_str(), nullptr);
  int dec = static_cast<int>(t.size() - dot - 1);
  int width = static_cast<int>(t.size()) + (dot == 0 ? 1 : 0);
  if (width > 255) width = 0;
  if (dec > 18) dec = 18;
  return Usual::number(v, width, dec);
}

struct Scope {
  std::vector<Symbol> params;
};

int h(const NodePtr& n) { return n ? n->height : 0; }
int h(const std::vector<NodePtr>& v) {
  int m = 0;
  for (const auto& n : v) m = std::max(m, h(n));
  return m;
}

// Sets a new node's height from its children's and refuses trees too tall.
template <class T, class... Kids>
std::unique_ptr<T> sized(std::unique_ptr<T>&& n, const Kids&... kids) {
  n->height = 1 + std::max({0, h(kids)...});
  if (n->height > kMaxHeight) fail("Expression too complex", EG_COMPLEXITY);
  return std::move(n);
}

class Parser {
 public:
  Parser(std::string_view text, Trust trust) : text_(text), lex_(text), trust_(trust) { advance(); }

  NodePtr parse_all() {
    NodePtr n = parse_list();
    if (tok_.kind != Tok::End) fail("Unexpected '" + std::string(tok_.text) + "'");
    return n;
  }

 private:
  void advance() { tok_ = lex_.next(); }
  bool accept(Tok k) {
    if (tok_.kind != k) return false;
    advance();
    return true;
  }
  void expect(Tok k, const char* what) {
    if (tok_.kind != k) {
      if (tok_.kind == Tok::End) fail(std::string("Missing ") + what);
      fail("Expected " + std::string(what) + " at '" + std::string(tok_.text) + "'");
    }
    advance();
  }

  struct Nest {
    explicit Nest(Parser& p) : p_(p) {
      if (++p_.nesting_ > kMaxNesting) fail("Expression nested too deeply", EG_COMPLEXITY);
    }
    ~Nest() { --p_.nesting_; }
    Parser& p_;
  };

  // e1, e2, ...: the value of the last.
  NodePtr parse_list() {
    NodePtr first = parse_expr();
    if (tok_.kind != Tok::Comma) return first;
    auto list = std::make_unique<ListNode>();
    list->items.push_back(std::move(first));
    while (accept(Tok::Comma)) list->items.push_back(parse_expr());
    return sized(std::move(list), list->items);
  }

  NodePtr parse_expr() {
    Nest nest(*this);
    return parse_assign();
  }

  NodePtr parse_assign() {
    NodePtr left = parse_or();
    if (tok_.kind != Tok::Assign) return left;
    if (!left->is_lvalue()) fail("Cannot assign to this expression");
    if (trust_ == Trust::Format && dynamic_cast<const SendNode*>(left.get()))
      fail("An object's variable cannot be assigned in a print format");
    advance();
    NodePtr right = parse_expr();
    auto n = std::make_unique<AssignNode>(std::move(left), std::move(right));
    return sized(std::move(n), n->target, n->value);
  }

  NodePtr parse_or() {
    NodePtr left = parse_and();
    while (accept(Tok::Or)) {
      auto n = std::make_unique<AndOrNode>(false, std::move(left), parse_and());
      left = sized(std::move(n), n->left, n->right);
    }
    return left;
  }

  NodePtr parse_and() {
    NodePtr left = parse_not();
    while (accept(Tok::And)) {
      auto n = std::make_unique<AndOrNode>(true, std::move(left), parse_not());
      left = sized(std::move(n), n->left, n->right);
    }
    return left;
  }

  NodePtr parse_not() {
    if (accept(Tok::Not)) {
      Nest nest(*this);
      auto n = std::make_unique<NotNode>(parse_not());
      return sized(std::move(n), n->operand);
    }
    return parse_rel();
  }

  NodePtr parse_rel() {
    NodePtr left = parse_add();
    for (;;) {
      Op op;
      switch (tok_.kind) {
        case Tok::Eq:
          op = Op::Eq;
          break;
        case Tok::ExactEq:
          op = Op::ExactEq;
          break;
        case Tok::Ne:
          op = Op::Ne;
          break;
        case Tok::Lt:
          op = Op::Lt;
          break;
        case Tok::Le:
          op = Op::Le;
          break;
        case Tok::Gt:
          op = Op::Gt;
          break;
        case Tok::Ge:
          op = Op::Ge;
          break;
        case Tok::Dollar:
          op = Op::In;
          break;
        default:
          return left;
      }
      advance();
      auto n = std::make_unique<BinaryNode>(op, std::move(left), parse_add());
      left = sized(std::move(n), n->left, n->right);
    }
  }

  NodePtr parse_add() {
    NodePtr left = parse_mul();
    for (;;) {
      Op op;
      if (tok_.kind == Tok::Plus)
        op = Op::Add;
      else if (tok_.kind == Tok::Minus)
        op = Op::Sub;
      else
        return left;
      advance();
      auto n = std::make_unique<BinaryNode>(op, std::move(left), parse_mul());
      left = sized(std::move(n), n->left, n->right);
    }
  }

  NodePtr parse_mul() {
    NodePtr left = parse_unary();
    for (;;) {
      Op op;
      if (tok_.kind == Tok::Star)
        op = Op::Mul;
      else if (tok_.kind == Tok::Slash)
        op = Op::Div;
      else if (tok_.kind == Tok::Percent)
        op = Op::Mod;
      else
        return left;
      advance();
      auto n = std::make_unique<BinaryNode>(op, std::move(left), parse_unary());
      left = sized(std::move(n), n->left, n->right);
    }
  }

  NodePtr parse_unary() {
    if (tok_.kind == Tok::Minus || tok_.kind == Tok::Plus) {
      bool minus = tok_.kind == Tok::Minus;
      advance();
      Nest nest(*this);
      NodePtr operand = parse_unary();
      if (minus) {
        // Fold a negative literal so "-1" is a constant.
        if (auto* c = dynamic_cast<ConstNode*>(operand.get()); c && c->value.is_number()) {
          Usual v = negate(c->value);
          if (v.is_float() && v.width() > 0 && v.width() < 255) v.set_format(v.width() + 1, v.decimals());
          return std::make_unique<ConstNode>(v);
        }
        auto n = std::make_unique<NegateNode>(std::move(operand));
        return sized(std::move(n), n->operand);
      }
      auto n = std::make_unique<PlusNode>(std::move(operand));
      return sized(std::move(n), n->operand);
    }
    if (tok_.kind == Tok::Not) return parse_not();  // "- !x" style nesting
    return parse_postfix(parse_primary());
  }

  NodePtr parse_postfix(NodePtr n) {
    for (;;) {
      if (tok_.kind == Tok::Colon) {
        advance();
        if (tok_.kind != Tok::Name) fail("Expected a name after ':'");
        auto send = std::make_unique<SendNode>();
        send->object = std::move(n);
        send->name = Symbol(tok_.text);
        advance();
        if (accept(Tok::LParen)) {
          if (trust_ == Trust::Format) fail("A method cannot be called in a print format: " + send->name.name());
          send->is_call = true;
          parse_args(send->args, send->by_ref, send->any_ref);
        }
        n = sized(std::move(send), send->object, send->args);
      } else if (tok_.kind == Tok::LBracket) {
        advance();
        Nest nest(*this);
        do {
          auto idx = std::make_unique<IndexNode>(std::move(n), parse_expr());
          n = sized(std::move(idx), idx->array, idx->index);
        } while (accept(Tok::Comma));
        expect(Tok::RBracket, "']'");
      } else {
        return n;
      }
    }
  }

  // Arguments after '(' up to and including ')'; empty ones are null.
  void parse_args(std::vector<NodePtr>& args, std::vector<bool>& by_ref, bool& any_ref) {
    Nest nest(*this);
    if (accept(Tok::RParen)) return;
    for (;;) {
      if (tok_.kind == Tok::Comma || tok_.kind == Tok::RParen) {
        args.push_back(nullptr);
        by_ref.push_back(false);
      } else if (accept(Tok::At)) {
        NodePtr target = parse_postfix(parse_primary());
        if (!target->is_lvalue()) fail("'@' needs a variable");
        if (trust_ == Trust::Format && dynamic_cast<const SendNode*>(target.get()))
          fail("An object's variable cannot be passed by reference in a print format");
        args.push_back(std::move(target));
        by_ref.push_back(true);
        any_ref = true;
      } else {
        args.push_back(parse_expr());
        by_ref.push_back(false);
      }
      if (accept(Tok::RParen)) return;
      expect(Tok::Comma, "',' or ')'");
    }
  }

  NodePtr parse_primary() {
    Nest nest(*this);
    Token t = tok_;
    switch (t.kind) {
      case Tok::Number:
        advance();
        return std::make_unique<ConstNode>(number_value(t.text));
      case Tok::String:
        advance();
        return std::make_unique<ConstNode>(Usual(t.text));
      case Tok::True:
        advance();
        return std::make_unique<ConstNode>(Usual(true));
      case Tok::False:
        advance();
        return std::make_unique<ConstNode>(Usual(false));
      case Tok::LParen: {
        advance();
        NodePtr n = parse_list();
        expect(Tok::RParen, "')'");
        return n;
      }
      case Tok::LBrace:
        return parse_brace();
      case Tok::Amp: {
        advance();
        if (tok_.kind == Tok::Name) {
          Symbol s(tok_.text);
          advance();
          auto m = std::make_unique<MacroNode>(resolve_name(s), trust_);
          return sized(std::move(m), m->text);
        }
        if (accept(Tok::LParen)) {
          NodePtr e = parse_list();
          expect(Tok::RParen, "')'");
          auto m = std::make_unique<MacroNode>(std::move(e), trust_);
          return sized(std::move(m), m->text);
        }
        fail("'&' needs a name or a parenthesis");
      }
      case Tok::Name:
        return parse_name();
      case Tok::End:
        fail("Incomplete expression");
      default:
        fail("Unexpected '" + std::string(t.text) + "'");
    }
  }

  NodePtr parse_name() {
    Symbol s(tok_.text);
    advance();
    const std::string& n = s.name();
    if (tok_.kind == Tok::LParen) {
      advance();
      if (n == "IIF" || n == "IF") return parse_iif();
      const FunctionInfo* fi = find_function(s, trust_);
      if (!fi) fail("Undefined function: " + n, EG_NOFUNC);
      auto call = std::make_unique<CallNode>();
      call->fn = fi;
      parse_args(call->args, call->by_ref, call->any_ref);
      int count = static_cast<int>(call->args.size());
      if (count < fi->min_args || (fi->max_args >= 0 && count > fi->max_args))
        fail("Wrong number of arguments: " + n, EG_ARG);
      return sized(std::move(call), call->args);
    }
    if (tok_.kind == Tok::Arrow) {
      advance();
      Symbol alias = s;
      if (accept(Tok::LParen)) {
        if (n == "M" || n == "MEMVAR" || n == "FIELD" || n == "_FIELD") fail("Bad alias: " + n);
        NodePtr body = parse_list();
        expect(Tok::RParen, "')'");
        auto a = std::make_unique<AliasExpr>(alias, std::move(body));
        return sized(std::move(a), a->body);
      }
      if (tok_.kind != Tok::Name) fail("Expected a name after '->'");
      Symbol field(tok_.text);
      advance();
      if (n == "M" || n == "MEMVAR") return std::make_unique<MemvarRef>(field);
      if (n == "FIELD" || n == "_FIELD") return std::make_unique<FieldRef>(Symbol(), field);
      return std::make_unique<FieldRef>(alias, field);
    }
    if (n == "NIL") return std::make_unique<ConstNode>(Usual());
    return resolve_name(s);
  }

  NodePtr resolve_name(Symbol s) {
    int depth = 0;
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
      if (it->params.empty()) continue;  // a block without parameters has no frame
      for (std::size_t i = 0; i < it->params.size(); ++i)
        if (it->params[i] == s) return std::make_unique<ParamRef>(depth, i);
      ++depth;
    }
    return std::make_unique<NameRef>(s);
  }

  NodePtr parse_iif() {
    auto node = std::make_unique<IIfNode>();
    std::vector<NodePtr> args;
    std::vector<bool> by_ref;
    bool any_ref = false;
    parse_args(args, by_ref, any_ref);
    if (args.size() != 3 || !args[0]) fail("IIF needs a condition and two values", EG_ARG);
    if (any_ref) fail("IIF takes no '@' arguments");
    node->cond = std::move(args[0]);
    node->then_ = std::move(args[1]);
    node->else_ = std::move(args[2]);
    return sized(std::move(node), node->cond, node->then_, node->else_);
  }

  // '{' starts a code block ("{|params| list}") or an array literal.
  NodePtr parse_brace() {
    std::size_t start = tok_.pos;
    advance();
    if (tok_.kind == Tok::Pipe) {
      advance();
      Scope scope;
      if (tok_.kind != Tok::Pipe) {
        for (;;) {
          if (tok_.kind != Tok::Name) fail("Expected a parameter name");
          Symbol p(tok_.text);
          for (Symbol q : scope.params)
            if (q == p) fail("Duplicate parameter: " + p.name());
          scope.params.push_back(p);
          advance();
          if (!accept(Tok::Comma)) break;
        }
      }
      expect(Tok::Pipe, "'|'");
      auto body = std::make_shared<BlockNode::Body>();
      body->nparams = scope.params.size();
      body->trust = trust_;
      scopes_.push_back(std::move(scope));
      if (tok_.kind == Tok::RBrace)
        body->list = std::make_unique<ConstNode>(Usual());
      else
        body->list = parse_list();
      scopes_.pop_back();
      if (tok_.kind != Tok::RBrace) expect(Tok::RBrace, "'}'");
      body->text = std::string(text_.substr(start, tok_.end - start));
      advance();
      auto node = std::make_unique<BlockNode>();
      int body_height = h(body->list);
      node->body = std::move(body);
      node->height = 1 + body_height;
      if (node->height > kMaxHeight) fail("Expression too complex", EG_COMPLEXITY);
      return node;
    }
    auto arr = std::make_unique<ArrayNode>();
    if (accept(Tok::RBrace)) return arr;
    for (;;) {
      if (tok_.kind == Tok::Comma || tok_.kind == Tok::RBrace)
        arr->items.push_back(nullptr);
      else
        arr->items.push_back(parse_expr());
      if (accept(Tok::RBrace)) return sized(std::move(arr), arr->items);
      expect(Tok::Comma, "',' or '}'");
    }
  }

  std::string_view text_;
  Lexer lex_;
  Trust trust_;
  Token tok_;
  std::vector<Scope> scopes_;
  int nesting_ = 0;
};

}  // namespace

std::shared_ptr<const ExprNode> parse(std::string_view text, Trust trust) {
  ensure_evaluator_functions();
  Parser p(text, compile_trust(trust));
  return std::shared_ptr<const ExprNode>(p.parse_all());
}

}  // namespace quim::rt::expr
