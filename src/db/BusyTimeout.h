#pragma once
// How long a statement waits for another station's lock before it fails as busy (DbErrorKind::Busy,
// "다른 컴퓨터나 프로그램이 데이터베이스를 사용 중입니다."): 5 s. The longest single user action on
// the other station (a day close, a sale close on a network share) ends well within it, and a
// person at the counter waits no longer than that without a word. It applies to databases opened
// after it was set; the program never changes it, tests shorten it.
namespace pel::sql {

constexpr int kBusyTimeoutMs = 5000;
void SetBusyTimeoutMs(int ms);
int BusyTimeoutMs();

}  // namespace pel::sql
